#include <net/errors.hpp>
#include <net/json.hpp>
#include <sources/github/failure_description.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::sources::github {
namespace {

net::HttpStatusError status_error(long status, const net::HeaderList& headers) {
  net::Headers received;
  for (const auto& [name, value] : headers) {
    received.add(name, value);
  }
  return net::HttpStatusError(status, "", received);
}

TEST(GitHubFailureDescription, StatusCodeAndRateLimitOnlyWhenNoneRemain) {
  struct Case {
    long status;
    net::HeaderList headers;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {403, {{"x-ratelimit-remaining", "0"}}, "HTTP 403 (rate limited)"},
      {403, {{"X-RateLimit-Remaining", "0"}}, "HTTP 403 (rate limited)"},
      {429, {{"Retry-After", "60"}, {"x-ratelimit-remaining", "0"}}, "HTTP 429 (rate limited)"},
      {403, {{"x-ratelimit-remaining", "12"}}, "HTTP 403"},
      {403, {{"x-ratelimit-remaining", "00"}}, "HTTP 403"},
      {403, {{"Retry-After", "60"}}, "HTTP 403"},
      {409, {}, "HTTP 409"},
      {302, {{"Location", "https://example.com/"}}, "HTTP 302"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected + " from " + std::to_string(c.headers.size()) + " headers");
    EXPECT_EQ(describe_github_failure(status_error(c.status, c.headers)), c.expected);
  }
}

TEST(GitHubFailureDescription, OtherFailuresShowKindAndMessage) {
  EXPECT_EQ(describe_github_failure(
                net::TransportError(net::TransportKind::ConnectError, "connection refused")),
            "ConnectError: connection refused");
  EXPECT_EQ(describe_github_failure(net::JsonDecodeError("unexpected end of input")),
            "JSONDecodeError: unexpected end of input");
}

} // namespace
} // namespace plovrin::sources::github
