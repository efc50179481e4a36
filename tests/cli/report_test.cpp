#include <sources/debian_bts/bts_mock.hpp>
#include <sources/github/github_mock.hpp>
#include <sources/launchpad/fake_launchpad.hpp>
#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::vector<std::string> WINDOW{"--since", "2024-03-03", "--until", "2024-03-11"};
const std::string CANARY = "canary-token-5f3a";

// Loopback stand-ins for the four services, and the one-account commands
// and config entries that point at them.
class FourServices : public ::testing::Test {
protected:
  FourServices() {
    github::route_searches(github, {});
    github.on("GET", "/users/alice/repos", github::json_reply(nlohmann::json::array()));
    gitlab.on("GET", "/api/v4/users", Reply{.body = R"([{"id":7,"username":"alice"}])"});
    for (const char* path :
         {"/api/v4/users/7/events", "/api/v4/merge_requests", "/api/v4/issues"}) {
      gitlab.on("GET", path, Reply{.body = "[]"});
    }
    bts.submitted = {10};
    bts.bugs = {bts::MockBug(10).set("date", bts::epoch(2024, 3, 5))};
    // The BTS mock's server thread reads these settings under the server's
    // lock; taking it once here orders them before any request (which a
    // thread checker cannot see through the plovrin process in between).
    bts.server().requests();
  }

  std::string github_entry(const std::string& extra = "") const {
    return "[[account]]\ntype = \"github\"\nuser = \"alice\"\napi-url = \"" + github.url() +
           "/\"\n" + extra + "\n";
  }
  std::string gitlab_entry() const {
    return "[[account]]\nname = \"salsa\"\ntype = \"gitlab\"\nuser = \"alice\"\nurl = \"" +
           gitlab.url() + "\"\n\n";
  }
  std::string launchpad_entry(const std::string& user = "jdoe") const {
    return "[[account]]\ntype = \"launchpad\"\nuser = \"" + user +
           "\"\nanonymous = true\nservice-root = \"" + launchpad.root() + "\"\n\n";
  }
  std::string bts_entry() const {
    return "[[account]]\ntype = \"bts\"\nuser = \"alice@example.org\"\nsoap-url = \"" +
           bts.soap_url() + "\"\n\n";
  }
  std::string all_entries(const std::string& launchpad_user = "jdoe") const {
    return github_entry() + gitlab_entry() + launchpad_entry(launchpad_user) + bts_entry();
  }

  RunResult single(const std::string& service, const std::string& user = "") const {
    std::vector<std::string> args;
    if (service == "github") {
      args = {"github", "alice", "--api-url", github.url() + "/"};
    } else if (service == "gitlab") {
      args = {"gitlab", "alice", "--url", gitlab.url()};
    } else if (service == "launchpad") {
      args = {"launchpad",
              user.empty() ? "jdoe" : user,
              "--anonymous",
              "--service-root",
              launchpad.root()};
    } else {
      args = {"bts", "alice@example.org", "--soap-url", bts.soap_url()};
    }
    args.insert(args.end(), WINDOW.begin(), WINDOW.end());
    return run_plovrin(args);
  }

  RunResult report(const std::string& config, std::vector<std::string> extra = {}) const {
    const auto file = dir.write("config.toml", config);
    std::vector<std::string> args{"report", "--config", file.string()};
    args.insert(args.end(), WINDOW.begin(), WINDOW.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return run_plovrin(args);
  }

  std::size_t requests_seen() {
    return github.requests().size() + gitlab.requests().size() +
           launchpad.server.requests().size() + bts.server().requests().size();
  }

  TempDir dir;
  MockServer github;
  MockServer gitlab;
  FakeLaunchpad launchpad;
  bts::BtsMock bts;
};

TEST_F(FourServices, ReportJoinsTheSingleReportsInFileOrder) {
  const RunResult combined = report(all_entries());

  std::string expected;
  for (const char* service : {"github", "gitlab", "launchpad", "bts"}) {
    const RunResult alone = single(service);
    ASSERT_EQ(alone.exit_code, 0) << service << alone.err;
    expected += (expected.empty() ? "" : "\n") + alone.out;
  }
  EXPECT_EQ(combined.exit_code, 0);
  EXPECT_EQ(combined.err, ""); // not a terminal: no progress drawn
  EXPECT_EQ(combined.out, expected);
}

TEST_F(FourServices, NamedAccountsAloneAreRun) {
  const RunResult combined = report(all_entries(), {"bts", "salsa"});

  EXPECT_TRUE(github.requests().empty());
  EXPECT_TRUE(launchpad.server.requests().empty());
  EXPECT_EQ(combined.exit_code, 0);
  EXPECT_EQ(combined.out, single("gitlab").out + "\n" + single("bts").out);
}

TEST_F(FourServices, UnknownAccountNameIsRefusedBeforeAnyRequest) {
  const RunResult combined = report(all_entries(), {"salsa", "gitlba"});

  EXPECT_EQ(combined.exit_code, 2);
  EXPECT_EQ(combined.out, "");
  EXPECT_EQ(combined.err,
            "error: " + (dir.path() / "config.toml").string() + ": no account named 'gitlba'\n");
  EXPECT_EQ(requests_seen(), 0u);
}

TEST_F(FourServices, UnknownPersonGivesAnErrorBlockAndTheOthersStay) {
  const RunResult combined = report(all_entries("nobody"));

  const RunResult lost = single("launchpad", "nobody");
  ASSERT_EQ(lost.exit_code, 2);
  ASSERT_EQ(lost.out, "");
  const std::string error_block = "Activity report — launchpad / ~nobody\n"
                                  "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n"
                                  "\n"
                                  "Warnings (partial data — some queries failed):\n"
                                  "  " +
                                  lost.err;
  EXPECT_EQ(combined.exit_code, 1);
  EXPECT_EQ(combined.out,
            single("github").out + "\n" + single("gitlab").out + "\n" + error_block + "\n" +
                single("bts").out);
}

TEST_F(FourServices, UnusableConfigEndsTheRunBeforeAnyRequest) {
  // Each case follows one valid account of four lines and an empty line.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"[[account]\n", "6:11: Error while parsing table header: expected ']', saw '\\n'"},
      {"colour = \"red\"\n", "6:1: unknown key 'colour' in a bts account"},
      {"[defaults]\nperid = \"last-week\"\n", "7:1: unknown key 'defaults.perid'"},
      {"[[account]]\ntype = \"gitlab\"\nuser = \"a\"\ntoken_env = \"X\"\n",
       "9:1: unknown key 'token_env' in a gitlab account"},
      {"[[account]]\ntype = \"bts\"\nuser = \"a\"\ntoken-env = \"X\"\n",
       "9:1: unknown key 'token-env' in a bts account"},
      {"[[account]]\ntype = \"github\"\nuser = 7\n", "8:8: user must be a string"},
      {"[[account]]\ntype = \"launchpad\"\nuser = \"a\"\nanonymous = \"yes\"\n",
       "9:13: anonymous must be true or false"},
      {"[[account]]\ntype = \"github\"\nuser = \"a\"\ntoken-command = \"pass show gh\"\n",
       "9:17: token-command must be a list of strings: the program and its arguments"},
      {"[[account]]\ntype = \"gitea\"\nuser = \"a\"\n",
       "7:8: unknown account type 'gitea' (use github, gitlab, launchpad or bts)"},
      {"[[account]]\nuser = \"a\"\n",
       "6:1: account has no type (github, gitlab, launchpad or bts)"},
      {"[[account]]\ntype = \"gitlab\"\n", "6:1: account has no user"},
      {"[[account]]\nname = \"bts-2\"\ntype = \"github\"\nuser = \"b\"\n"
       "[[account]]\ntype = \"bts\"\nuser = \"c\"\n",
       "10:1: duplicate account name 'bts-2'"},
      {"[[account]]\nname = \"bts\"\ntype = \"github\"\nuser = \"b\"\n",
       "7:8: duplicate account name 'bts'"},
      {"[defaults]\nperiod = \"fortnight\"\n", "7:10: unknown period 'fortnight'"},
      {"[[account]]\ntype = \"gitlab\"\nuser = \"a\"\nurl = \"salsa.debian.org\"\n",
       "9:7: url must be an http:// or https:// address, not 'salsa.debian.org'"},
      {"[[account]]\ntype = \"launchpad\"\nuser = \"a\"\nservice = \"qastaging\"\n",
       "9:11: service must be one of production, staging, not 'qastaging'"},
      {"[[account]]\ntype = \"github\"\nuser = \"a\"\ntoken = \"ghp_x\"\n",
       "9:1: token is not read from the config file: use token-env (a variable to read) or "
       "token-command (a program that prints it)"},
      {"[[account]]\ntype = \"gitlab\"\nuser = \"a\"\ntoken-env = \"T\"\ntoken-command = [\"x\"]\n",
       "6:1: account has both token-env and token-command: keep one"},
  };
  const std::string file = (dir.path() / "config.toml").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const RunResult run = report(bts_entry() + c.text);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: " + file + ":" + c.message + "\n");
  }
  const RunResult top_level = report("colour = \"red\"\n" + bts_entry());
  EXPECT_EQ(top_level.exit_code, 2);
  EXPECT_EQ(top_level.err, "error: " + file + ":1:1: unknown key 'colour'\n");
  const RunResult empty = report("[defaults]\nperiod = \"last-week\"\n");
  EXPECT_EQ(empty.exit_code, 2);
  EXPECT_EQ(empty.err, "error: " + file + ":1:1: no [[account]] in the file\n");
  EXPECT_EQ(requests_seen(), 0u);
}

TEST_F(FourServices, PeriodThatCannotBeUsedIsAUsageError) {
  const auto file = dir.write("config.toml", all_entries());
  const RunResult both = run_plovrin(
      {"report", "--config", file.string(), "--period", "last-week", "--since", "2024-01-01"});
  EXPECT_EQ(both.exit_code, 2);
  EXPECT_THAT(both.err, ::testing::StartsWith("usage: plovrin report "));

  const RunResult unknown =
      run_plovrin({"report", "--config", file.string(), "--period", "fortnight"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_EQ(unknown.err, "error: unknown period 'fortnight'\n");
  EXPECT_EQ(requests_seen(), 0u);
}

TEST_F(FourServices, TokenCommandTokenIsSentAndNeverShown) {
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

TEST_F(FourServices, FailingTokenCommandMeansNoTokenAndIsNeverShown) {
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

TEST_F(FourServices, ProgressIsDrawnOnATerminalAndErasedBeforeTheReport) {
  const auto file = dir.write("config.toml", all_entries());
  std::vector<std::string> args{"report", "--config", file.string()};
  args.insert(args.end(), WINDOW.begin(), WINDOW.end());

  const RunResult drawn = run_plovrin_on_terminal(args);
  const RunResult plain = run_plovrin(args);

  EXPECT_EQ(drawn.exit_code, 0);
  EXPECT_EQ(drawn.out, plain.out); // standard output carries the report alone
  for (const char* line :
       {"github (github): ", "salsa (gitlab): ", "launchpad (launchpad): ", "bts (bts): "}) {
    EXPECT_THAT(drawn.err, HasSubstr(line));
  }
  EXPECT_THAT(drawn.err, HasSubstr(" requests, done in "));
  EXPECT_TRUE(drawn.err.ends_with("\033[J")) << drawn.err; // erased at the end

  args.push_back("--quiet");
  EXPECT_EQ(run_plovrin_on_terminal(args).err, "");
}

} // namespace
} // namespace plovrin::testing
