#include <config/account_token.hpp>
#include <support/four_services.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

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

// Variables that discovery would read for the mocks, all set: a configured
// source that gives nothing must not fall back on any of them.
const std::map<std::string, std::string> USUAL_TOKENS = {{"GH_TOKEN", CANARY},
                                                         {"GITHUB_TOKEN", CANARY},
                                                         {"GH_ENTERPRISE_TOKEN", CANARY},
                                                         {"GITHUB_ENTERPRISE_TOKEN", CANARY},
                                                         {"127_TOKEN", CANARY},
                                                         {"GITLAB_TOKEN", CANARY}};

TEST_F(AccountToken, ConfiguredSourceWithoutTokenIsNamedAndNothingElseIsTried) {
  const auto fails =
      dir.write("fails",
                "#!/bin/sh\necho 'gpg: decryption failed\x1b[31m' >&2\necho more >&2\nexit 3\n",
                0755);
  const auto silent = dir.write("silent", "#!/bin/sh\nexit 0\n", 0755);
  const auto killed = dir.write("killed", "#!/bin/sh\nkill -9 $$\n", 0755);
  const struct {
    std::string key;
    std::string problem;
  } cases[] = {
      {"token-env = \"MY_TOKEN\"", "token-env MY_TOKEN: the variable is not set"},
      {"token-env = \"EMPTY_TOKEN\"", "token-env EMPTY_TOKEN: the variable is empty"},
      {"token-command = [\"" + fails.string() + "\"]",
       "token-command: exited with status 3: gpg: decryption failed\xef\xbf\xbd[31m"},
      {"token-command = [\"" + silent.string() + "\"]", "token-command: printed nothing"},
      {"token-command = [\"" + killed.string() + "\"]", "token-command: ended by signal 9"},
      {"token-command = [\"/nonexistent/x\"]", "token-command: program '/nonexistent/x' not found"},
  };
  std::map<std::string, std::string> env = USUAL_TOKENS;
  env["EMPTY_TOKEN"] = "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const RunResult run = report(github_entry(c.key) +
                                     "\n[[account]]\ntype = \"gitlab\"\n"
                                     "user = \"alice\"\nurl = \"" +
                                     gitlab.url() + "\"\n" + c.key + "\n",
                                 {},
                                 env);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_THAT(run.out,
                HasSubstr("  no GitHub token found (" + c.problem +
                          "); anonymous rate limit is 60 req/hour\n"));
    EXPECT_THAT(run.out,
                HasSubstr("  no GitLab token found (" + c.problem +
                          "); unauthenticated access is heavily rate-limited\n"));
    EXPECT_THAT(run.out + run.err, Not(HasSubstr(CANARY)));
  }
  for (const auto& request : github.requests()) {
    EXPECT_FALSE(request.header("Authorization").has_value());
  }
  for (const auto& request : gitlab.requests()) {
    EXPECT_FALSE(request.header("PRIVATE-TOKEN").has_value());
  }
}

TEST_F(AccountToken, TokenCommandGetsAFixedTimeOfItsOwn) {
  const auto slow = dir.write("slow", "#!/bin/sh\nexec /bin/sleep 30\n", 0755);
  const sources::ConfiguredToken late =
      config::token_from_command({slow.string()}, std::chrono::milliseconds(50));
  EXPECT_EQ(late.token, std::nullopt);
  EXPECT_EQ(late.origin, "token-command");
  EXPECT_EQ(late.problem, "timed out after 50 ms");
  EXPECT_EQ(config::TOKEN_COMMAND_TIME_LIMIT, std::chrono::seconds(60));

  const auto prints = dir.write("prints", "#!/bin/sh\necho " + CANARY + "\n", 0755);
  EXPECT_EQ(config::token_from_command({prints.string()}, std::chrono::milliseconds(5'000)).token,
            CANARY);
}

TEST_F(AccountToken, FailingCommandNeverShowsWhatItPrinted) {
  const auto leaks =
      dir.write("leaks",
                "#!/bin/sh\necho " + CANARY + "\necho \"bad token " + CANARY + "\" >&2\nexit 1\n",
                0755);
  const sources::ConfiguredToken failed =
      config::token_from_command({leaks.string()}, std::chrono::milliseconds(5'000));
  EXPECT_EQ(failed.token, std::nullopt);
  EXPECT_EQ(failed.problem, "exited with status 1: bad token …");
}

TEST_F(AccountToken, RefusedConfiguredTokenFailsTheAccountOnStandardError) {
  const Reply refused{401, R"({"message":"Bad credentials"})"};
  github.on("GET", "/search/issues", refused);
  gitlab.on("GET", "/api/v4/users", refused);
  const auto prints = dir.write("prints", "#!/bin/sh\necho " + CANARY + "\n", 0755);
  const RunResult run =
      report(github_entry("token-env = \"MY_TOKEN\"") +
                 "[[account]]\nname = \"salsa\"\ntype = \"gitlab\"\nuser = "
                 "\"alice\"\nurl = \"" +
                 gitlab.url() + "\"\ntoken-command = [\"" + prints.string() + "\"]\n",
             {},
             {{"MY_TOKEN", CANARY}});

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.out, HasSubstr("GitHub refused the token from token-env MY_TOKEN (HTTP 401"));
  EXPECT_THAT(
      run.err,
      HasSubstr("error: github: GitHub refused the token from token-env MY_TOKEN (HTTP 401"));
  EXPECT_THAT(run.err,
              HasSubstr("error: salsa: GitLab refused the token from token-command (HTTP 401"));
  EXPECT_THAT(run.out + run.err, Not(HasSubstr(CANARY)));
}

TEST_F(AccountToken, TokenEnvThatIsNoVariableNameIsRefusedWithoutShowingIt) {
  const std::string file = (dir.path() / "config.toml").string();
  for (const std::string type : {"github", "gitlab"}) {
    for (const std::string& value :
         {"glpat-" + CANARY, "9" + CANARY, CANARY + " X", std::string()}) {
      SCOPED_TRACE(type + " " + value);
      const RunResult run = report(bts_entry() + "[[account]]\ntype = \"" + type +
                                   "\"\nuser = \"a\"\ntoken-env = \"" + value + "\"\n");
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err,
                "error: " + file +
                    ":9:13: token-env must name an environment variable (letters, digits and _, "
                    "not first a digit), not hold a token\n");
    }
  }
  EXPECT_EQ(requests_seen(), 0u);
}

} // namespace
} // namespace plovrin::testing
