#include <support/four_services.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

using ::testing::HasSubstr;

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
              HasSubstr("Activity report — github / ~alcie\n"
                        "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n"
                        "\n"
                        "Warnings (partial data — some queries failed):\n"
                        "  error: no GitHub user named 'alcie'\n"));
  EXPECT_EQ(misspelt.requests().size(), 1U);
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
