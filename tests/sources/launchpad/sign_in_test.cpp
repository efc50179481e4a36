/*
 * Drives the sign-in inside LaunchpadSource directly, with injected options. The prompt goes to an
 * ostringstream, is_terminal and environment are lambdas, and sign_in_timing is set to
 * milliseconds so polling and giving up end quickly. Each test sets the mock's access-token
 * replies, constructs the source (which runs any sign-in it needs) and then checks the prompt
 * text, the number of exchanges and the credentials file.
 */
#include <model/failure.hpp>
#include <net/errors.hpp>
#include <sources/launchpad/source.hpp>
#include <support/run_binary.hpp>
#include <support/scoped_env.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "mock.hpp"

namespace plovrin::sources::launchpad {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::Reply;

// A 401 on the exchange means the user has not decided yet, so the source keeps polling.
const Reply UNDECIDED{.status = 401,
                      .body = "Request token has not yet been reviewed.",
                      .content_type = "text/plain"};

// The first-use sign-in inside the program: the prompt and the timings come
// from the options, so nothing waits for real seconds.
class LaunchpadSignInFlow : public ::testing::Test {
protected:
  LaunchpadSignInFlow() {
    lp.server.on(
        "POST",
        "/+request-token",
        Reply{.body = json{{"oauth_token", "REQTOK"}, {"oauth_token_secret", "REQSEC"}}.dump()});
  }

  LaunchpadOptions options() {
    LaunchpadOptions result;
    result.service_root = lp.root();
    result.credentials_file = (home.path() / "credentials.ini").string();
    result.prompt = prompt;
    // The source polls every 5 ms and gives up after 200 ms. browser bounds how long xdg-open may
    // run, as the case whose opener sleeps shows.
    result.sign_in_timing = {.poll = 5ms, .give_up = 200ms, .browser = 5s};
    result.is_terminal = [] { return true; };
    // No variable is ever set, so by default no graphical session is seen.
    result.environment = [](const std::string&) { return std::nullopt; };
    return result;
  }

  std::size_t exchanges() const {
    std::size_t count = 0;
    for (const auto& request : lp.server.requests()) {
      // Counts every exchange by path, one per poll.
      count += request.path == "/+access-token" ? 1 : 0;
    }
    return count;
  }

  testing::LaunchpadMock lp;
  testing::TempDir home;
  std::ostringstream prompt;
};

TEST_F(LaunchpadSignInFlow, PollsUntilGrantedAndTellsThePromptStream) {
  lp.server.on_sequence("POST",
                        "/+access-token",
                        {UNDECIDED,
                         UNDECIDED,
                         UNDECIDED,
                         Reply{.body = "oauth_token=ACCTOK&oauth_token_secret=ACCSEC",
                               .content_type = "text/plain"}});

  LaunchpadSource source(options());

  EXPECT_EQ(source.get_person("jdoe").location(), lp.api("~jdoe"));
  // Three undecided polls plus the one that grants.
  EXPECT_EQ(exchanges(), 4u);
  EXPECT_NE(prompt.str().find(lp.root() + "+authorize-token?oauth_token=REQTOK"), std::string::npos)
      << prompt.str();
  EXPECT_TRUE(prompt.str().ends_with("Authorised.\n")) << prompt.str();
  EXPECT_NE(testing::read_file(home.path() / "credentials.ini").find("access_token = ACCTOK"),
            std::string::npos);
}

TEST_F(LaunchpadSignInFlow, GivesUpAfterTheGivenTime) {
  lp.server.on("POST", "/+access-token", UNDECIDED);

  try {
    LaunchpadSource source(options());
    ADD_FAILURE() << "signed in";
  } catch (const Failure& failure) {
    // With 5 ms polls and a 200 ms limit, the failure has kind AuthorizationTimeout.
    EXPECT_EQ(failure.kind(), "AuthorizationTimeout");
  }
  // Only a lower bound is checked, since the exact number of polls depends on timing; nothing is
  // saved.
  EXPECT_GE(exchanges(), 3u);
  EXPECT_FALSE(std::filesystem::exists(home.path() / "credentials.ini"));
}

TEST_F(LaunchpadSignInFlow, WithoutATerminalNothingIsAsked) {
  LaunchpadOptions without_terminal = options();
  without_terminal.is_terminal = [] { return false; };

  try {
    LaunchpadSource source(without_terminal);
    ADD_FAILURE() << "signed in";
  } catch (const SignInFailure& failure) {
    EXPECT_STREQ(failure.what(),
                 "Launchpad sign-in needs a terminal: run `plovrin launchpad USER` once "
                 "interactively, or use --anonymous");
  }
  EXPECT_TRUE(lp.server.requests().empty());
  EXPECT_EQ(prompt.str(), "");
  EXPECT_FALSE(std::filesystem::exists(home.path() / "credentials.ini"));
}

// xdg-open is asked to open the address only where a graphical session can
// show it; whatever becomes of it, the address is printed and the sign-in
// goes on.
TEST_F(LaunchpadSignInFlow, OpensTheAddressInABrowserOnlyInAGraphicalSession) {
  using Variables = std::map<std::string, std::string>;
  const std::string recorder = "printf '%s\\n' \"$@\" > \"${0%/*}/opened\"";
  const struct {
    const char* what;
    Variables variables;
    std::string script;
    bool opened;
  } cases[] = {
      {"X11", {{"DISPLAY", ":0"}}, recorder, true},
      {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, recorder, true},
      {"no graphical session", {}, recorder, false},
      {"empty DISPLAY", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, recorder, false},
      {"xdg-open fails", {{"DISPLAY", ":0"}}, recorder + "; exit 3", true},
      {"xdg-open outlasts its time", {{"DISPLAY", ":0"}}, recorder + "; exec /bin/sleep 30", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh mock per case keeps the request logs and reply registrations of the cases apart.
    testing::LaunchpadMock fresh;
    fresh.server.on(
        "POST",
        "/+request-token",
        Reply{.body = json{{"oauth_token", "REQTOK"}, {"oauth_token_secret", "REQSEC"}}.dump()});
    fresh.server.on("POST",
                    "/+access-token",
                    Reply{.body = "oauth_token=ACCTOK&oauth_token_secret=ACCSEC",
                          .content_type = "text/plain"});
    testing::TempDir bin;
    bin.write("xdg-open", "#!/bin/sh\n" + c.script + "\n", 0755);
    // xdg-open is found through the process's real PATH, set for this case only, while the session
    // variables come from the injected environment lambda.
    testing::ScopedEnv path({{"PATH", bin.path().string()}});
    std::ostringstream shown;
    LaunchpadOptions with_session = options();
    with_session.service_root = fresh.root();
    with_session.credentials_file = (bin.path() / "credentials.ini").string();
    with_session.prompt = shown;
    // A 100 ms limit cuts the sleeping opener short, and the sign-in still completes.
    with_session.sign_in_timing.browser = 100ms;
    // Only the case's own variables are visible; an empty DISPLAY and WAYLAND_DISPLAY count as no
    // session.
    with_session.environment = [variables = c.variables](const std::string& name) {
      const auto found = variables.find(name);
      return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
    };

    LaunchpadSource source(with_session);

    const std::string address = fresh.root() +
                                "+authorize-token?oauth_token=REQTOK"
                                "&allow_permission=READ_PUBLIC&allow_permission=READ_PRIVATE";
    EXPECT_NE(shown.str().find("\n    " + address + "\n"), std::string::npos) << shown.str();
    EXPECT_TRUE(shown.str().ends_with("Authorised.\n")) << shown.str();
    // The failing and the sleeping openers both record the address before they exit or sleep, so
    // they count as opened.
    if (c.opened) {
      EXPECT_EQ(testing::read_file(bin.path() / "opened"), address + "\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(bin.path() / "opened"));
    }
  }
}

TEST_F(LaunchpadSignInFlow, RefusedStoredCredentialsAreReplacedOnATerminal) {
  const auto stored =
      home.write("credentials.ini",
                 "[1]\nconsumer_key = plovrin\naccess_token = OLD\naccess_secret = S\n",
                 0600);
  // The handler captures this to build the self link with lp.api.
  lp.server.on("GET", "/devel/~jdoe", [this](const testing::RecordedRequest& request) {
    if (request.header("Authorization").value_or("").find("oauth_token=\"OLD\"") !=
        std::string::npos) {
      return Reply{.status = 401, .body = "Expired token", .content_type = "text/plain"};
    }
    return Reply{.body = json{{"self_link", lp.api("~jdoe")}, {"name", "jdoe"}}.dump()};
  });
  lp.server.on(
      "POST",
      "/+access-token",
      Reply{.body = "oauth_token=NEWTOK&oauth_token_secret=NEWSEC", .content_type = "text/plain"});

  LaunchpadSource source(options());
  // Construction sends nothing. The refusal shows only on the first request, which then starts the
  // new sign-in.
  EXPECT_TRUE(lp.server.requests().empty()); // stored credentials are used as they are

  EXPECT_EQ(source.get_person("jdoe").location(), lp.api("~jdoe"));
  EXPECT_TRUE(prompt.str().starts_with("Launchpad refused the stored credentials in " +
                                       stored.string() +
                                       " (expired or revoked); signing in again.\n"))
      << prompt.str();
  // The same file is overwritten with the new token.
  EXPECT_NE(testing::read_file(stored).find("access_token = NEWTOK"), std::string::npos);
  // Only the first request can tell refused credentials apart: a later 401
  // is a failure like any other.
  lp.server.on("GET", "/devel/~jdoe", Reply{.status = 401, .content_type = "text/plain"});
  EXPECT_THROW(source.get_person("jdoe"), net::HttpStatusError);
  // The later 401 started no new sign-in: there is still only one exchange.
  EXPECT_EQ(exchanges(), 1u);
}

TEST_F(LaunchpadSignInFlow, RefusedCredentialsGrantedInThisRunAreNotAskedForAgain) {
  lp.server.on(
      "POST",
      "/+access-token",
      Reply{.body = "oauth_token=ACCTOK&oauth_token_secret=ACCSEC", .content_type = "text/plain"});
  // Every GET is refused, even with the freshly granted token.
  lp.server.on("GET", "/devel/~jdoe", Reply{.status = 401, .content_type = "text/plain"});

  LaunchpadSource source(options());

  // Credentials granted in this run are not replaced. The 401 surfaces as HttpStatusError, and the
  // single exchange shows no second sign-in.
  EXPECT_THROW(source.get_person("jdoe"), net::HttpStatusError);
  EXPECT_EQ(exchanges(), 1u);
}

} // namespace
} // namespace plovrin::sources::launchpad
