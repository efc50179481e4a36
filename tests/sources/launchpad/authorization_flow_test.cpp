/*
 * Runs the authorization flow against a loopback MockServer and checks which kind of Failure ends
 * it. One test covers the case where access is never granted, so the flow gives up with
 * "AuthorizationTimeout". The other covers token answers that cannot be used, which fail as
 * "AuthorizationError".
 */
#include <model/failure.hpp>
#include <sources/launchpad/authorization_flow.hpp>
#include <support/mock_server.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace plovrin::sources::launchpad {
namespace {

using plovrin::testing::MockServer;
using plovrin::testing::Reply;

// Runs authorize with a prompt stream, a callback that always answers true and one that always
// yields nullopt. It returns the thrown Failure's kind, or "none" if authorize returns normally.
std::string failure_kind(MockServer& server, const FlowTiming& timing) {
  std::ostringstream prompt;
  const Interaction interaction{
      prompt, [] { return true; }, [](const std::string&) { return std::nullopt; }, timing};
  try {
    authorize(server.url() + "/", "plovrin", interaction);
  } catch (const Failure& failure) {
    return failure.kind();
  }
  return "none";
}

TEST(LaunchpadAuthorizationFlow, GivesUpWhenThePersonNeverDecides) {
  MockServer server;
  server.on("POST",
            "/+request-token",
            Reply{.body = R"({"oauth_token": "REQ", "oauth_token_secret": "S"})"});
  // Every access-token attempt is refused with 401. With this short timing the flow must give up
  // within two seconds, after at least three requests: the request-token call and repeated
  // access-token attempts.
  server.on("POST", "/+access-token", Reply{.status = 401, .content_type = "text/plain"});

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(failure_kind(server, {std::chrono::milliseconds(20), std::chrono::milliseconds(100)}),
            "AuthorizationTimeout");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_GE(server.requests().size(), 3u);
}

TEST(LaunchpadAuthorizationFlow, UnusableTokenAnswersFail) {
  // Each case spoils one answer: a request token without oauth_token, an access answer that is not
  // form-encoded, and an access answer whose oauth_token is empty.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"oauth_token_secret": "S"})", "oauth_token=A&oauth_token_secret=B"},
      {R"({"oauth_token": "REQ", "oauth_token_secret": "S"})", "nothing useful"},
      {R"({"oauth_token": "REQ", "oauth_token_secret": "S"})", "oauth_token=&oauth_token_secret=B"},
  };
  for (const auto& [request_answer, access_answer] : cases) {
    SCOPED_TRACE(request_answer + " / " + access_answer);
    MockServer server;
    server.on("POST", "/+request-token", Reply{.body = request_answer});
    server.on("POST", "/+access-token", Reply{.body = access_answer, .content_type = "text/plain"});
    EXPECT_EQ(failure_kind(server, {}), "AuthorizationError");
  }
}

} // namespace
} // namespace plovrin::sources::launchpad
