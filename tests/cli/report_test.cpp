/*
 * Tests of `plovrin report`, which runs each account of a config file and joins their reports. The
 * tests use the FourServices mocks and compare against runs of the single-service sub-commands.
 * They cover file order with a blank line between reports, an account's name in the header, and
 * choosing accounts by name. They check that unknown names and periods are refused before any
 * request, and that failed accounts become warning blocks, end with exit code 1 and are named on
 * standard error. They also check account and address in JSON, cleaned names, and progress drawn
 * on a terminal and then erased.
 */
#include <support/four_services.hpp>
#include <support/screen.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iterator>

namespace plovrin::testing {
namespace {

using ::testing::HasSubstr;

// The expected output is each single report joined by one newline, with the gitlab one's header
// naming its account "salsa".
TEST_F(FourServices, ReportJoinsTheSingleReportsInFileOrder) {
  const RunResult combined = report(all_entries());

  std::string expected;
  for (const std::string service : {"github", "gitlab", "launchpad", "bts"}) {
    const RunResult alone = single(service);
    ASSERT_EQ(alone.exit_code, 0) << service << alone.err;
    // The GitLab account is called "salsa", which its header says.
    expected += (expected.empty() ? "" : "\n") +
                (service == "gitlab" ? as_named_account(alone.out, service, "salsa") : alone.out);
  }
  EXPECT_EQ(combined.exit_code, 0);
  EXPECT_EQ(combined.err, ""); // not a terminal: no progress drawn
  EXPECT_EQ(combined.out, expected);
}

// Accounts named on the command line are the only ones run, and they are still reported in file
// order. "salsa" comes before "bts" even though "bts" is named first.
TEST_F(FourServices, NamedAccountsAloneAreRun) {
  const RunResult combined = report(all_entries(), {"bts", "salsa"});

  EXPECT_TRUE(github.requests().empty());
  EXPECT_TRUE(launchpad.server.requests().empty());
  EXPECT_EQ(combined.exit_code, 0);
  EXPECT_EQ(combined.out,
            as_named_account(single("gitlab").out, "gitlab", "salsa") + "\n" + single("bts").out);
}

// A misspelt name fails with exit code 2 and nothing on standard output. The message names the
// config file's path, and no mock sees a request.
TEST_F(FourServices, UnknownAccountNameIsRefusedBeforeAnyRequest) {
  const RunResult combined = report(all_entries(), {"salsa", "gitlba"});

  EXPECT_EQ(combined.exit_code, 2);
  EXPECT_EQ(combined.out, "");
  EXPECT_EQ(combined.err,
            "error: " + (dir.path() / "config.toml").string() + ": no account named 'gitlba'\n");
  EXPECT_EQ(requests_seen(), 0u);
}

// The extra github account points at a mock that refuses the user search with 422. Both failures
// are listed on standard error in file order, the typo account still gets a report made of
// warnings, and its mock sees exactly one request.
TEST_F(FourServices, FailedAccountsAreNamedOnStandardErrorAfterTheReport) {
  MockServer misspelt;
  misspelt.on("GET",
              "/search/issues",
              Reply{422,
                    R"({"message":"Validation Failed","errors":[{"message":"The listed users and )"
                    R"(repositories cannot be searched either because the resources do not exist )"
                    R"(or you do not have permission to view them."}]})"});
  const RunResult combined = report(all_entries("nobody") +
                                    "[[account]]\nname = \"typo\"\ntype = \"github\"\nuser = "
                                    "\"alcie\"\napi-url = \"" +
                                    misspelt.url() + "\"\n");

  EXPECT_EQ(combined.exit_code, 1);
  EXPECT_EQ(combined.err,
            "error: launchpad: no Launchpad user named 'nobody'\n"
            "error: typo: no GitHub user named 'alcie'\n");
  EXPECT_THAT(combined.out,
              HasSubstr("Activity report — typo (github) / ~alcie\n"
                        "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n"
                        "\n"
                        "Warnings (partial data — some queries failed):\n"
                        "  error: no GitHub user named 'alcie'\n"));
  EXPECT_EQ(misspelt.requests().size(), 1U);
}

// The failed launchpad account's block has the usual header and period, then a warnings section
// holding the sub-command's own error line indented by two spaces. The other accounts' reports are
// unchanged, and the exit code is 1 where the lone sub-command gave 2.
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
            single("github").out + "\n" +
                as_named_account(single("gitlab").out, "gitlab", "salsa") + "\n" + error_block +
                "\n" + single("bts").out);
}

// Giving `--period` together with `--since` is a usage error. An unknown period and week 53 of
// 2024 (which has 52 ISO weeks) fail with exit code 2 and exact messages, before any request.
TEST_F(FourServices, PeriodThatCannotBeUsedIsAUsageError) {
  const auto file = dir.write("config.toml", all_entries());
  const RunResult both = run_plovrin(
      {"report", "--config", file.string(), "--period", "last-week", "--since", "2024-01-01"});
  EXPECT_EQ(both.exit_code, 2);
  EXPECT_THAT(both.err, ::testing::StartsWith("usage: plovrin report "));

  const struct {
    const char* period;
    std::string err;
  } cases[] = {
      {"fortnight",
       "error: unknown period 'fortnight': use today, yesterday, "
       "{this,last}-{week,month,quarter,year}, or a year, quarter, month or ISO week such as "
       "2024, 2024-Q1, 2024-03, 2024-W05\n"},
      {"2024-W53", "error: 2024 has 52 ISO weeks\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    const RunResult unknown =
        run_plovrin({"report", "--config", file.string(), "--period", c.period});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, c.err);
  }
  EXPECT_EQ(requests_seen(), 0u);
}

// Two gitlab accounts for the same user. The unnamed one keeps the sub-command's header, "gitlab /
// ~alice", while the one named "salsa" shows "salsa (gitlab)", in text as in Markdown headings.
TEST_F(FourServices, AccountsOfOneServiceAndPersonAreToldApart) {
  // The same person on two instances (one loopback stand-in here); the
  // unnamed account is called by its type, which the header already says.
  const std::string config = "[[account]]\ntype = \"gitlab\"\nuser = \"alice\"\nurl = \"" +
                             gitlab.url() + "/\"\n\n" + gitlab_entry();
  const RunResult text = report(config);
  const std::string alone = single("gitlab").out;
  ASSERT_THAT(alone, ::testing::StartsWith("Activity report — gitlab / ~alice\n"));
  EXPECT_EQ(text.exit_code, 0) << text.err;
  EXPECT_EQ(text.out, alone + "\n" + as_named_account(alone, "gitlab", "salsa"));
  EXPECT_THAT(text.out, HasSubstr("\nActivity report — salsa (gitlab) / ~alice\n"));

  const RunResult markdown = report(config, {"--format", "markdown"});
  EXPECT_EQ(markdown.exit_code, 0) << markdown.err;
  EXPECT_THAT(markdown.out, ::testing::StartsWith("## gitlab — alice\n"));
  EXPECT_THAT(markdown.out, HasSubstr("\n## salsa (gitlab) — alice\n"));
}

// In the combined JSON each report records its account name and the address it queried. The github
// address gains a trailing "/", while bts uses the public Debian address.
TEST_F(FourServices, JsonReportsNameTheirAccountAndTheAddressItAsks) {
  const RunResult run = report(all_entries(), {"--format", "json"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const nlohmann::json reports = nlohmann::json::parse(run.out).at("reports");
  const struct {
    const char* account;
    std::string url;
  } expected[] = {
      {"github", github.url() + "/"},
      {"salsa", gitlab.url()},
      {"launchpad", launchpad.root()},
      {"bts", "https://bugs.debian.org"},
  };
  ASSERT_EQ(reports.size(), std::size(expected));
  for (std::size_t index = 0; index < reports.size(); ++index) {
    SCOPED_TRACE(expected[index].account);
    EXPECT_EQ(reports[index].at("account"), expected[index].account);
    EXPECT_EQ(reports[index].at("url"), expected[index].url);
  }
  // A sub-command's document stays as it was: one report, no account.
  const nlohmann::json alone =
      nlohmann::json::parse(single("gitlab", "", {"--format", "json"}).out).at("reports").at(0);
  // A sub-command's JSON lacks both members, so they are added only by `report`.
  EXPECT_FALSE(alone.contains("account"));
  EXPECT_FALSE(alone.contains("url"));
}

// The TOML escapes put ESC and BEL in the name and BEL in the user. In the header each of these
// shows as the UTF-8 bytes of U+FFFD, the newline becomes a space, and the type is shown as
// debian-bts.
TEST_F(FourServices, NamesAndUsersFromTheFileReachTheHeaderCleaned) {
  const RunResult run = report("[[account]]\nname = \"work\\u001b[2J\\nbugs\"\ntype = \"bts\"\n"
                               "user = \"alice\\u0007@example.org\"\nsoap-url = \"" +
                               bts.soap_url() + "\"\n");
  EXPECT_THAT(run.out,
              ::testing::StartsWith("Activity report — work\xEF\xBF\xBD[2J bugs (debian-bts) / "
                                    "~alice\xEF\xBF\xBD@example.org\n"
                                    "Period: "));
}

// On a terminal, progress goes to standard error, while standard output matches a run off a
// terminal. Each account's line appears with " done in ", and `--quiet` leaves standard error
// empty.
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

// Six github accounts with names longer than 30 columns are run on three terminal shapes.
// Replaying standard error must leave no wrapped row, no scrollback and nothing on screen. On four
// rows the summary count "6 of 6 accounts done" is drawn instead of the lines.
TEST_F(FourServices, ProgressLeavesNothingBehindOnAnyTerminal) {
  // Accounts named longer than a narrow terminal, and more of them than it has rows.
  std::string config;
  for (int copy = 0; copy < 6; ++copy) {
    config += github_entry("name = \"a-long-account-name-number-" + std::to_string(copy) + "\"");
  }
  const auto file = dir.write("config.toml", config);
  std::vector<std::string> args{"report", "--config", file.string()};
  args.insert(args.end(), WINDOW.begin(), WINDOW.end());

  for (const TerminalShape shape :
       {TerminalShape{30, 24}, TerminalShape{50, 24}, TerminalShape{80, 4}}) {
    SCOPED_TRACE(std::to_string(shape.columns) + "x" + std::to_string(shape.rows));
    const RunResult run = run_plovrin_on_terminal(args, {}, shape);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    Screen screen(shape.columns, shape.rows);
    screen.feed(run.err);
    EXPECT_EQ(screen.wraps(), 0u) << run.err;
    EXPECT_THAT(screen.scrollback(), ::testing::IsEmpty()) << run.err;
    EXPECT_THAT(screen.shown(), ::testing::IsEmpty()) << run.err;
    if (shape.rows == 4) {
      EXPECT_THAT(run.err, HasSubstr("6 of 6 accounts done")) << run.err;
    }
  }

  // With TERM set to "dumb" or empty, progress is written without any escape byte, but each
  // account's finished line still appears.
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    const RunResult plain = run_plovrin_on_terminal(args, {{"TERM", term}});
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_THAT(plain.err, ::testing::Not(HasSubstr("\033"))) << plain.err;
    EXPECT_THAT(plain.err, HasSubstr("a-long-account-name-number-5 (github): ")) << plain.err;
  }
}

} // namespace
} // namespace plovrin::testing
