#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

TEST(CommandLine, TopLevelHelpListsSubcommandsInOrder) {
  for (const char* flag : {"-h", "--help"}) {
    SCOPED_TRACE(flag);
    const RunResult result = run_plovrin({flag});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(result.out,
                StartsWith("Summarize a user's activity over the last seven days and today (or a "
                           "named period, or a custom range).\n"));
    // The everyday command first, then each service.
    const auto report = result.out.find("Every account of the config file");
    const auto launchpad = result.out.find("Launchpad activity.");
    EXPECT_LT(report, launchpad);
    const auto github = result.out.find("GitHub activity.");
    const auto gitlab = result.out.find(
        "GitLab activity (gitlab.com or any self-hosted instance, e.g. Debian Salsa).");
    const auto bts = result.out.find("Debian Bug Tracking System activity.");
    ASSERT_NE(bts, std::string::npos);
    EXPECT_LT(launchpad, github);
    EXPECT_LT(github, gitlab);
    EXPECT_LT(gitlab, bts);
    EXPECT_THAT(result.out,
                EndsWith("\nExamples:\n"
                         "  plovrin report                         Every configured account, the "
                         "last seven days and today.\n"
                         "  plovrin report --period last-week      The same for last week (Monday "
                         "to Sunday).\n"
                         "  plovrin github octocat --format json   One GitHub user, as JSON for "
                         "scripts.\n"));
  }
  // The examples end the program's help alone.
  EXPECT_THAT(run_plovrin({"github", "--help"}).out, Not(HasSubstr("Examples:")));
}

TEST(CommandLine, NoArgumentsAtAllPrintTheHelpAsAUsageError) {
  const RunResult bare = run_plovrin({});
  EXPECT_EQ(bare.exit_code, 2);
  EXPECT_EQ(bare.out, "");
  EXPECT_EQ(bare.err, run_plovrin({"--help"}).out);
  EXPECT_THAT(bare.err, HasSubstr("Subcommands:\n"));
}

TEST(CommandLine, SubcommandHelpShowsEveryOptionText) {
  const std::string since =
      "Inclusive start as an ISO date/datetime (UTC, or the --tz zone). Default: 7 days ago.";
  const std::string until = "Exclusive end as an ISO date/datetime (UTC, or the --tz zone). "
                            "Default: tomorrow, so today is included.";
  const struct {
    const char* command;
    std::vector<std::string> texts;
  } cases[] = {
      {"launchpad",
       {"Launchpad username (the ~name).",
        "Anonymous access: public data only, no OAuth.",
        "OAuth token file path.",
        "--service",
        "Launchpad instance: production or staging.",
        "production",
        "staging",
        "Launchpad web service root URL; overrides --service (e.g. a test instance)."}},
      {"github",
       {"GitHub username.",
        "GitHub token (else GH_TOKEN or GITHUB_TOKEN; GH_ENTERPRISE_TOKEN or "
        "GITHUB_ENTERPRISE_TOKEN for another --api-url; else `gh auth token`).",
        "GitHub REST API root (default: https://api.github.com; GitHub Enterprise Server: "
        "https://HOST/api/v3)."}},
      {"gitlab",
       {"GitLab username.",
        "Base URL of the GitLab instance (default: https://gitlab.com).",
        "API token (overrides env discovery).",
        "--token-env VAR",
        "Env var holding the API token (see README for discovery order)."}},
      {"bts",
       {"ADDRESS",
        "Email address used on Debian bugs (submitter/owner).",
        "Bug tracker web address used in bug links (default: https://bugs.debian.org).",
        "SOAP endpoint of the bug tracker (default: https://bugs.debian.org/cgi-bin/soap.cgi)."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const RunResult result = run_plovrin({c.command, "--help"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.out, HasSubstr(since));
    EXPECT_THAT(result.out, HasSubstr(until));
    for (const auto& text : c.texts) {
      EXPECT_THAT(result.out, HasSubstr(text));
    }
  }
}

TEST(CommandLine, UsageErrorsExitTwoWithUsageAndErrorLines) {
  const std::vector<std::vector<std::string>> cases{
      {"sourceforge", "alice"},
      {"bts"},
      {"github", "alice", "--colour"},
      {"github", "alice", "--token"},
      {"launchpad", "alice", "--service", "test"},
      {"--since", "2024-01-01", "github", "alice"},
      {"github", "alice", "bob"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const RunResult result = run_plovrin(args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("usage: plovrin"));
    EXPECT_THAT(result.err, HasSubstr("error: "));
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2);
  }
}

TEST(CommandLine, EmptyUserNameIsAUsageErrorOfEverySourceCommand) {
  for (const std::string command : {"github", "gitlab", "launchpad", "bts"}) {
    SCOPED_TRACE(command);
    const RunResult result = run_plovrin({command, ""});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr("plovrin " + command + ": error: "));
    EXPECT_THAT(result.err, EndsWith(": must not be empty\n"));
  }
}

TEST(CommandLine, ALoneBoundIsAUsageError) {
  const std::vector<std::vector<std::string>> windows{
      {"--since", "2024-01-01"},
      {"--until", "2024-01-08"},
      {"--since", "2024-01-01", "--until", ""},
      {"--since", "", "--until", "2024-01-08"},
      {"--since", "last week"},
  };
  const std::vector<std::vector<std::string>> commands{
      {"github", "alice"},
      {"bts", "alice@example.org"},
      {"report", "--config", "/nonexistent/config.toml"},
  };
  for (const auto& window : windows) {
    for (const auto& command : commands) {
      std::vector<std::string> args = command;
      args.insert(args.end(), window.begin(), window.end());
      SCOPED_TRACE(::testing::PrintToString(args));
      const RunResult result = run_plovrin(args);
      EXPECT_EQ(result.exit_code, 2);
      EXPECT_EQ(result.out, "");
      EXPECT_THAT(result.err, StartsWith("usage: plovrin " + command.front() + " [-h]"));
      EXPECT_THAT(result.err,
                  EndsWith("\nplovrin " + command.front() +
                           ": error: --since and --until must be given together: a window needs "
                           "both its start and its end (or use --period).\n"));
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2);
    }
  }
}

TEST(CommandLine, InconsistentWindowExitsOne) {
  const std::string order = "error: --since must be earlier than --until.\n";
  const struct {
    std::vector<std::string> window;
    std::string message;
  } cases[] = {
      {{"--since", "2024-01-08", "--until", "2024-01-08"}, order},
      {{"--since", "2024-01-09", "--until", "2024-01-08"}, order},
      {{"--since", "2024-01-01T02:00:00+02:00", "--until", "2024-01-01T00:00:00Z"}, order},
      {{"--since", "last week", "--until", "2024-01-08"},
       "error: --since must be an ISO date or date-time, not 'last week': use YYYY-MM-DD or "
       "YYYY-MM-DDTHH:MM[:SS][±HH:MM].\n"},
  };
  for (const auto& c : cases) {
    for (const char* command : {"github", "bts"}) {
      SCOPED_TRACE(std::string(command) + " " + ::testing::PrintToString(c.window));
      std::vector<std::string> args{command, "alice"};
      args.insert(args.end(), c.window.begin(), c.window.end());
      const RunResult result = run_plovrin(args);
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, c.message);
    }
  }
}

TEST(CommandLine, VersionComesFromTheBuild) {
  const RunResult result = run_plovrin({"--version"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "plovrin 0.2.0\n");
  EXPECT_EQ(result.err, "");
}

TEST(CommandLine, HelpCommandPrintsTheSameHelpAsTheHelpOption) {
  const struct {
    std::vector<std::string> help_command;
    std::vector<std::string> help_option;
  } cases[] = {
      {{"help"}, {"--help"}},
      {{"help", "github"}, {"github", "--help"}},
      {{"help", "bts"}, {"bts", "-h"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.help_command));
    const RunResult command = run_plovrin(c.help_command);
    const RunResult option = run_plovrin(c.help_option);
    EXPECT_EQ(command.exit_code, 0);
    EXPECT_EQ(command.err, "");
    EXPECT_EQ(command.out, option.out);
  }
  EXPECT_THAT(run_plovrin({"help", "github"}).out, HasSubstr("Usage: plovrin github"));
}

TEST(CommandLine, MisspeltNamesAreNamedWithTheCloseMatch) {
  const std::string top = "usage: plovrin [-h] {report,launchpad,github,gitlab,bts,uploads} ...\n";
  const struct {
    std::vector<std::string> args;
    std::string usage_start;
    std::string error;
  } cases[] = {
      {{"gihub", "alice"}, top, "plovrin: error: unknown command 'gihub' (did you mean 'github'?)"},
      {{"sourceforge", "alice"}, top, "plovrin: error: unknown command 'sourceforge'"},
      {{"--verison"},
       top,
       "plovrin: error: unknown option '--verison' (did you mean '--version'?)"},
      {{"help", "gihub"},
       "usage: plovrin help [-h] [command]\n",
       "plovrin help: error: unknown command 'gihub' (did you mean 'github'?)"},
      {{"github", "alice", "--tokn", "x"},
       "usage: plovrin github [-h]",
       "plovrin github: error: unknown option '--tokn' (did you mean '--token'?)"},
      {{"gitlab", "alice", "--token-evn=SALSA_TOKEN"},
       "usage: plovrin gitlab [-h]",
       "plovrin gitlab: error: unknown option '--token-evn' (did you mean '--token-env'?)"},
      {{"launchpad", "alice", "--perod", "today"},
       "usage: plovrin launchpad [-h]",
       "plovrin launchpad: error: unknown option '--perod' (did you mean '--period'?)"},
      {{"bts", "me@example.org", "--colour"},
       "usage: plovrin bts [-h]",
       "plovrin bts: error: unknown option '--colour'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const RunResult result = run_plovrin(c.args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith(c.usage_start));
    EXPECT_THAT(result.err, EndsWith("\n" + c.error + "\n"));
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2);
  }
}

TEST(CommandLine, PeriodWithBoundsOrUnknownIsAUsageError) {
  MockServer server;
  const std::string unknown =
      "--period: unknown period 'fortnight': use today, yesterday, "
      "{this,last}-{week,month,quarter,year}, or a year, quarter, month or ISO week such as "
      "2024, 2024-Q1, 2024-03, 2024-W05";
  const struct {
    std::vector<std::string> window;
    std::string error;
  } cases[] = {
      {{"--period", "fortnight"}, unknown},
      {{"--period", "2021-W53"}, "--period: 2021 has 52 ISO weeks\n"},
      {{"--period", "last-week", "--since", "2024-01-01"}, "--since excludes --period"},
      {{"--until", "2024-01-08", "--period", "2024"}, "--until excludes --period"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.window));
    std::vector<std::string> args{"github", "alice", "--api-url", server.url(), "--token", "t"};
    args.insert(args.end(), c.window.begin(), c.window.end());
    const RunResult result = run_plovrin(args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("usage: plovrin github [-h]"));
    EXPECT_THAT(result.err, HasSubstr("\nplovrin github: error: " + c.error));
  }
  EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace plovrin::testing
