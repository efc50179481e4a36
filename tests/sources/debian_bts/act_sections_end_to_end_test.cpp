#include <support/format_checks.hpp>
#include <support/hostile_text.hpp>
#include <support/run_binary.hpp>
#include <support/section_blocks.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "mock.hpp"

namespace plovrin::testing::bts {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string ALICE = "Alice Example <alice@example.org>";
const std::string BOB = "Bob Tester <bob@example.net>";

// Bugs the address wrote to: 50 closed by it in the window (by mail to
// -done, sent from another zone), 90 closed by a control mail on the
// window's first instant, 95 closed just after the window, 70 closed by
// someone else, 60 still open, 80 unchanged since before the window (its log
// is never read), 55 whose log cannot be read.
void serve_acts_week(BtsMock& mock, const std::string& subject) {
  mock.submitted = {60};
  mock.corresponded = {95, 90, 80, 70, 60, 55, 50};
  const auto bug = [](std::int64_t number, const std::string& done, const std::string& changed) {
    return MockBug(number)
        .set("done", done)
        .set("pending", done.empty() ? "pending" : "done")
        .set("date", epoch(2024, 2, 1))
        .set("log_modified", changed);
  };
  mock.bugs = {
      bug(50, "Alice Example <ALICE@Example.org>", epoch(2024, 3, 8, 9)),
      bug(55, "", epoch(2024, 3, 5)),
      bug(60, "", epoch(2024, 3, 9)).set("subject", subject).set("date", epoch(2024, 3, 4)),
      bug(70, BOB, epoch(2024, 3, 10)),
      bug(80, ALICE, epoch(2024, 3, 1)),
      bug(90, ALICE, epoch(2024, 3, 3)),
      bug(95, ALICE, epoch(2024, 3, 11)),
  };
  mock.logs[50] = {
      {mail_header(BOB, "50@bugs.example.org", "Fri, 01 Mar 2024 10:00:00 +0000")},
      {mail_header(ALICE, "50-done@bugs.example.org", "Fri, 08 Mar 2024 10:00:00 +0100")}};
  mock.logs[60] = {
      {mail_header(ALICE, "60@bugs.example.org", "Sat, 02 Mar 2024 12:00:00 +0000")},
      {mail_header("ALICE@EXAMPLE.ORG", "60@bugs.example.org", "Mon, 04 Mar 2024 12:00:00 +0000")},
      {mail_header(BOB, "60@bugs.example.org", "Mon, 04 Mar 2024 13:00:00 +0000")},
      {mail_header(ALICE, "60@bugs.example.org", "Tue, 05 Mar 2024 23:30:00 -0200")}};
  mock.logs[70] = {
      {mail_header(ALICE, "70@bugs.example.org", "10 Mar 2024 23:59:59 +0000")},
      {mail_header(BOB, "70-done@bugs.example.org", "Sun, 10 Mar 2024 12:00:00 +0000")}};
  mock.logs[80] = {
      {mail_header(ALICE, "80-done@bugs.example.org", "Fri, 01 Mar 2024 10:00:00 +0000")}};
  mock.logs[90] = {
      {mail_header(ALICE, "control@bugs.example.org", "Sun, 03 Mar 2024 00:00:00 +0000"),
       "close 90 1.2-3\nthanks\n"}};
  mock.logs[95] = {
      {mail_header(ALICE, "95-done@bugs.example.org", "Mon, 11 Mar 2024 00:00:00 +0000")}};
  mock.replies["get_bug_log 55"] =
      soap_reply(500, fault_body("soap:Server", "Bug log of 55 is missing\n at Log.pm line 9."));
}

const std::string ACT_SECTIONS = "Bugs closed (2)\n"
                                 "  [#50] a bug\n"
                                 "    hello · done · severity normal · closed 2024-03-08\n"
                                 "    https://bugs.debian.org/50\n"
                                 "  [#90] a bug\n"
                                 "    hello · done · severity normal · closed 2024-03-03\n"
                                 "    https://bugs.debian.org/90\n"
                                 "\n"
                                 "Bugs corresponded on (4)\n"
                                 "  [#70] a bug\n"
                                 "    hello · done · severity normal · 1 message(s) · latest "
                                 "2024-03-10\n"
                                 "    https://bugs.debian.org/70\n"
                                 "  [#50] a bug\n"
                                 "    hello · done · severity normal · 1 message(s) · latest "
                                 "2024-03-08\n"
                                 "    https://bugs.debian.org/50\n"
                                 "  [#60] Crash on start\n"
                                 "    hello · pending · severity normal · 2 message(s) · latest "
                                 "2024-03-06\n"
                                 "    https://bugs.debian.org/60\n"
                                 "  [#90] a bug\n"
                                 "    hello · done · severity normal · 1 message(s) · latest "
                                 "2024-03-03\n"
                                 "    https://bugs.debian.org/90\n";

TEST(BtsActSections, AllSectionsReadEachCandidateLogOnce) {
  BtsMock mock;
  serve_acts_week(mock, "Crash on start");

  const RunResult result = run_bts(mock, {"--sections", "all"});

  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "Activity report — debian-bts / ~alice@example.org\n"
            "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n"
            "\n"
            "Bugs filed (1)\n"
            "  [#60] Crash on start\n"
            "    hello · pending · severity normal · created 2024-03-04\n"
            "    https://bugs.debian.org/60\n"
            "\n"
            "Bugs owned, updated (0)\n"
            "  (none)\n"
            "\n" +
                ACT_SECTIONS +
                "\nWarnings (partial data — some queries failed):\n"
                "  bug log #55: SoapFault: Bug log of 55 is missing\n");

  const auto calls = mock.calls();
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_THAT(calls[0].args, ElementsAre("submitter", "alice@example.org"));
  EXPECT_THAT(calls[1].args, ElementsAre("owner", "alice@example.org"));
  EXPECT_THAT(calls[2].args, ElementsAre("correspondent", "alice@example.org"));
  EXPECT_EQ(calls[3].method, "get_status");
  EXPECT_THAT(calls[3].numbers, ElementsAre(50, 55, 60, 70, 80, 90, 95));
  std::vector<std::string> logs;
  for (std::size_t i = 4; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].method, "get_bug_log");
    logs.push_back(calls[i].args.at(0));
  }
  // 80 has not changed since before the window.
  EXPECT_THAT(logs, ElementsAre("50", "55", "60", "70", "90", "95"));
  EXPECT_EQ(mock.server().connection_count(), 1u);
}

TEST(BtsActSections, EachSectionAloneAndTheDefaultRun) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> titles;
    std::vector<std::string> logs; // bugs whose log is read
    std::size_t calls;
  } cases[] = {
      // Only the bugs the address closed need their log.
      {{"--sections", "closed"}, {"Bugs closed"}, {"50", "90", "95"}, 5},
      {{"--sections", "corresponded"},
       {"Bugs corresponded on"},
       {"50", "55", "60", "70", "90", "95"},
       8},
      {{}, {"Bugs filed", "Bugs owned, updated"}, {}, 3},
  };
  BtsMock full_mock;
  serve_acts_week(full_mock, "Crash on start");
  const RunResult full = run_bts(full_mock, {"--sections", "all"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.titles.front());
    BtsMock mock;
    serve_acts_week(mock, "Crash on start");
    const RunResult chosen = run_bts(mock, c.args);
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    // Which logs are read, and so which warnings come, differs by section.
    const auto without_warnings = [&](const std::string& out) {
      const std::string sections = only_sections(out, c.titles);
      return sections.substr(0, sections.find("\nWarnings"));
    };
    EXPECT_EQ(without_warnings(chosen.out), without_warnings(full.out));
    std::vector<std::string> logs;
    for (const SoapCall& call : mock.calls()) {
      if (call.method == "get_bug_log") {
        logs.push_back(call.args.at(0));
      }
    }
    EXPECT_EQ(logs, c.logs);
    EXPECT_EQ(mock.calls().size(), c.calls);
  }
}

TEST(BtsActSections, FailedListingIsAWarningAndTheOtherSectionsStillPrint) {
  BtsMock mock;
  serve_acts_week(mock, "Crash on start");
  mock.replies["correspondent"] = soap_reply(500, "<html>busy</html>", "text/html");

  const RunResult result = run_bts(mock, {"--sections", "all"});

  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("Bugs filed (1)\n  [#60] Crash on start\n"));
  EXPECT_THAT(result.out, HasSubstr("Bugs closed (0)\n  (none)\n"));
  EXPECT_THAT(result.out, HasSubstr("Bugs corresponded on (0)\n  (none)\n"));
  EXPECT_THAT(result.out, HasSubstr("  bugs corresponded on: "));
  EXPECT_EQ(mock.calls().size(), 4u);
}

TEST(BtsActSections, KindsAndFactsReachJsonAndMarkdown) {
  BtsMock mock;
  serve_acts_week(mock, "Crash on start");
  const nlohmann::json document = expect_formats_of(
      [&](const std::vector<std::string>& format) {
        std::vector<std::string> extra = {"--sections", "closed,corresponded"};
        extra.insert(extra.end(), format.begin(), format.end());
        return run_bts(mock, extra);
      },
      "2024-03-03T00:00:00Z",
      "2024-03-11T00:00:00Z");
  EXPECT_EQ(section_kinds(document),
            (std::map<std::string, std::set<std::string>>{{"Bugs closed", {"close"}},
                                                          {"Bugs corresponded on", {"comment"}}}));
}

TEST(BtsActSections, HostileTextsReachTheTerminalCleaned) {
  const auto run_with = [](const std::string& text, bool /*in_json*/) {
    BtsMock mock;
    serve_acts_week(mock, text);
    mock.replies["get_bug_log 55"] =
        soap_reply(500, fault_body("soap:Server", text + "\n at Log.pm line 9."));
    return run_bts(mock, {"--sections", "closed,corresponded"});
  };
  expect_clean_runs(run_with, run_with("plain", true));
}

} // namespace
} // namespace plovrin::testing::bts
