#include <support/four_services.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string CANARY = "canary-token-5f3a";

// Tokens that a config file account names, against the loopback services.
class AccountToken : public FourServices {};

TEST_F(AccountToken, TokenCommandTokenIsSentAndNeverShown) {
  const auto prints =
      dir.write("prints-token", "#!/bin/sh\necho " + CANARY + "\necho second\n", 0755);
  const RunResult run =
      report(github_entry("token-command = [\"" + prints.string() + "\", \"ignored\"]"));

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.out, Not(HasSubstr(CANARY)));
  EXPECT_THAT(run.out, Not(HasSubstr("no GitHub token found")));
  EXPECT_THAT(run.err, Not(HasSubstr(CANARY)));
  const auto requests = github.requests();
  ASSERT_FALSE(requests.empty());
  for (const auto& request : requests) {
    EXPECT_THAT(request.header("Authorization").value_or(""), HasSubstr(CANARY));
  }
}

TEST_F(AccountToken, FailingTokenCommandMeansNoTokenAndIsNeverShown) {
  const auto fails =
      dir.write("fails", "#!/bin/sh\necho " + CANARY + "\necho " + CANARY + " >&2\nexit 3\n", 0755);
  const auto silent = dir.write("silent", "#!/bin/sh\nexit 0\n", 0755);
  for (const auto& command : {fails.string(), silent.string(), std::string("/nonexistent/x")}) {
    SCOPED_TRACE(command);
    const RunResult run = report(github_entry("token-command = [\"" + command + "\"]"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.out, HasSubstr("no GitHub token found"));
    EXPECT_THAT(run.out + run.err, Not(HasSubstr(CANARY)));
  }
  for (const auto& request : github.requests()) {
    EXPECT_FALSE(request.header("Authorization").has_value());
  }
}

} // namespace
} // namespace plovrin::testing
