#include <model/failure.hpp>
#include <sources/launchpad/source.hpp>
#include <support/run_binary.hpp>

#include <gtest/gtest.h>

#include <sstream>

#include "fake_launchpad.hpp"

namespace plovrin::sources::launchpad {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::Reply;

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
    result.sign_in_timing = {.poll = 5ms, .give_up = 200ms};
    return result;
  }

  std::size_t exchanges() const {
    std::size_t count = 0;
    for (const auto& request : lp.server.requests()) {
      count += request.path == "/+access-token" ? 1 : 0;
    }
    return count;
  }

  testing::FakeLaunchpad lp;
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
    EXPECT_EQ(failure.kind(), "AuthorizationTimeout");
  }
  EXPECT_GE(exchanges(), 3u);
  EXPECT_FALSE(std::filesystem::exists(home.path() / "credentials.ini"));
}

} // namespace
} // namespace plovrin::sources::launchpad
