#include <support/four_services.hpp>
#include <support/silent_server.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class Timeout : public FourServices {
protected:
  std::string silent_github(const std::string& extra) const {
    return "[[account]]\ntype = \"github\"\nuser = \"alice\"\napi-url = \"" + silent.url() +
           "/\"\n" + extra + "\n";
  }

  SilentServer silent;
};

TEST_F(Timeout, AccountPastItsTimeoutFailsWithItsErrorAndTheOthersPrint) {
  const std::string bts_alone = single("bts").out;
  ASSERT_FALSE(bts_alone.empty());
  // The account's own key, the file's default, the command line.
  const struct {
    std::string config;
    std::vector<std::string> extra;
  } cases[] = {
      {silent_github("timeout = 1") + bts_entry(), {}},
      {"[defaults]\ntimeout = 1\n\n" + silent_github("") + bts_entry() + "timeout = 300\n", {}},
      {silent_github("timeout = 300") + bts_entry(), {"--timeout", "1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    const RunResult run = report(c.config, c.extra);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.out, HasSubstr("Activity report — github / ~alice\n"));
    EXPECT_THAT(run.out, HasSubstr("\n  error: timed out after 1 s\n"));
    EXPECT_THAT(run.out, EndsWith("\n" + bts_alone));
  }
}

TEST_F(Timeout, OneServiceCommandStopsAtItsTimeout) {
  const RunResult run =
      run_plovrin({"github", "alice", "--api-url", silent.url() + "/", "--timeout", "1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "error: timed out after 1 s\n");
  for (const std::string value : {"0", "86401", "1.5", "soon"}) {
    const RunResult refused = run_plovrin({"github", "alice", "--timeout", value});
    EXPECT_EQ(refused.exit_code, 2) << value;
    EXPECT_THAT(refused.err, HasSubstr("--timeout")) << value;
  }
}

} // namespace
} // namespace plovrin::testing
