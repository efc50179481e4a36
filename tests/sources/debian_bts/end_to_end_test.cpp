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
using testing::Reply;
using ::testing::StartsWith;

const std::string kHeader = "Activity report — debian-bts / ~alice@example.org\n"
                            "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n";

// The bug numbers of one section's entries, in report order.
std::vector<std::string> listed(const std::string& out, const std::string& title) {
  const auto start = out.find(title + " (");
  if (start == std::string::npos) {
    return {"<no section " + title + ">"};
  }
  const auto end = out.find("\n\n", start);
  const std::string block = out.substr(start, end == std::string::npos ? end : end - start);
  std::vector<std::string> numbers;
  for (auto at = block.find("\n  [#"); at != std::string::npos; at = block.find("\n  [#", at + 1)) {
    numbers.push_back(block.substr(at + 5, block.find(']', at) - at - 5));
  }
  return numbers;
}

// Bugs submitted and owned, one in both lists, one outside the window.
void serve_full_report(BtsMock& mock) {
  mock.submitted = {30, 10, 20, 10};
  mock.owned = {40, 20};
  mock.bugs = {
      MockBug(10)
          .set("subject", "hello: crash on start")
          .set("severity", "important")
          .set("date", epoch(2024, 3, 4, 9))
          .set("log_modified", epoch(2024, 3, 4, 10)),
      MockBug(40)
          .set("subject", "Zoë: “smart quotes” garbled")
          .set("package", "frobnicator, libfrob1")
          .set("pending", "forwarded")
          .set("date", epoch(2023, 11, 2))
          .set("log_modified", epoch(2024, 3, 9, 18)),
      MockBug(20)
          .set("subject", "frobnicator: segfault when the config file is empty")
          .set("package", "src:frobnicator")
          .set("severity", "serious")
          .set("pending", "done")
          .set("date", epoch(2024, 3, 5, 12))
          .set("log_modified", epoch(2024, 3, 9, 8)),
      MockBug(30)
          .set("subject", "12345")
          .set("date", epoch(2024, 2, 1))
          .set("log_modified", epoch(2024, 3, 5)),
  };
}

TEST(BtsEndToEnd, FullReport) {
  BtsMock mock;
  serve_full_report(mock);

  const RunResult result = run_bts(mock);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            kHeader + "\n"
                      "Bugs filed (2)\n"
                      "  [#20] frobnicator: segfault when the config file is empty\n"
                      "    src:frobnicator · done · severity serious · created 2024-03-05\n"
                      "    https://bugs.debian.org/20\n"
                      "  [#10] hello: crash on start\n"
                      "    hello · pending · severity important · created 2024-03-04\n"
                      "    https://bugs.debian.org/10\n"
                      "\n"
                      "Bugs owned, updated (2)\n"
                      "  [#40] Zoë: “smart quotes” garbled\n"
                      "    frobnicator, libfrob1 · forwarded · severity normal · last modified "
                      "2024-03-09\n"
                      "    https://bugs.debian.org/40\n"
                      "  [#20] frobnicator: segfault when the config file is empty\n"
                      "    src:frobnicator · done · severity serious · last modified 2024-03-09\n"
                      "    https://bugs.debian.org/20\n");

  const auto calls = mock.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "get_bugs");
  EXPECT_THAT(calls[0].args, ElementsAre("submitter", "alice@example.org"));
  EXPECT_EQ(calls[1].method, "get_bugs");
  EXPECT_THAT(calls[1].args, ElementsAre("owner", "alice@example.org"));
  EXPECT_EQ(calls[2].method, "get_status");
  EXPECT_THAT(calls[2].numbers, ElementsAre(10, 20, 30, 40));
  EXPECT_EQ(mock.server().connection_count(), 1u);
}

TEST(BtsEndToEnd, FullReportAsJsonAndMarkdown) {
  BtsMock mock;
  serve_full_report(mock);

  const nlohmann::json document = expect_formats_of(
      [&](const std::vector<std::string>& format) { return run_bts(mock, format); },
      "2024-03-03T00:00:00Z",
      "2024-03-11T00:00:00Z");

  EXPECT_EQ(section_kinds(document),
            (std::map<std::string, std::set<std::string>>{{"Bugs filed", {"bug"}},
                                                          {"Bugs owned, updated", {"bug"}}}));
}

TEST(BtsEndToEnd, CapturedAnswersServedVerbatim) {
  BtsMock mock;
  mock.replies["submitter"] = soap_reply(200, sample("01-get_bugs-submitter.response.xml"));
  mock.replies["owner"] = soap_reply(200, sample("02-get_bugs-owner.response.xml"));
  mock.replies["get_status"] = soap_reply(200, sample("04-get_status-batch.response.xml"));

  const RunResult result = run_plovrin({"bts",
                                        "alice@example.org",
                                        "--soap-url",
                                        mock.soap_url(),
                                        "--since",
                                        "2024-01-08",
                                        "--until",
                                        "2024-01-15"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out,
            "Activity report — debian-bts / ~alice@example.org\n"
            "Period: 2024-01-08 .. 2024-01-14 (UTC, inclusive)\n"
            "\n"
            "Bugs filed (1)\n"
            "  [#1001] hello: --help output lists a removed option\n"
            "    hello · pending · severity normal · created 2024-01-08\n"
            "    https://bugs.debian.org/1001\n"
            "\n"
            "Bugs owned, updated (1)\n"
            "  [#1002] frobnicator: segfault when the config file is empty\n"
            "    frobnicator · done · severity important · last modified 2024-01-12\n"
            "    https://bugs.debian.org/1002\n");
  const auto calls = mock.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_THAT(calls[2].numbers, ElementsAre(1001, 1002));
}

TEST(BtsEndToEnd, WindowEdgesAndOrder) {
  BtsMock mock;
  const std::string since = epoch(2024, 3, 3);
  const std::string until = epoch(2024, 3, 11);
  const std::string last_second = std::to_string(std::stoll(until) - 1);
  const std::string before = std::to_string(std::stoll(since) - 1);
  mock.submitted = {1, 2, 3, 4, 5, 6};
  mock.owned = {1, 2, 3, 4, 5, 6};
  mock.bugs = {
      MockBug(1).set("date", since).set("log_modified", until),
      MockBug(2).set("date", until).set("log_modified", since),
      MockBug(3).set("date", last_second).set("log_modified", before),
      MockBug(4).set("date", before).set("log_modified", last_second),
      // Equal date-times keep the order of the status records.
      MockBug(6).set("date", epoch(2024, 3, 5)).set("log_modified", epoch(2024, 3, 4, 10)),
      MockBug(5).set("date", epoch(2024, 3, 5)).set("log_modified", epoch(2024, 3, 9, 8)),
  };
  const RunResult result = run_bts(mock);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(listed(result.out, "Bugs filed"), ElementsAre("3", "6", "5", "1"));
  EXPECT_THAT(listed(result.out, "Bugs owned, updated"), ElementsAre("4", "5", "6", "2"));
}

TEST(BtsEndToEnd, SeveralAddressesOfOnePersonListEachBugOnce) {
  BtsMock mock;
  mock.submitted = {1, 2};
  mock.submitted_by["alice@debian.org"] = {2, 3};
  mock.bugs = {
      MockBug(1).set("date", epoch(2024, 3, 4)),
      MockBug(2).set("date", epoch(2024, 3, 5)),
      MockBug(3).set("date", epoch(2024, 3, 6)),
  };
  const RunResult result = run_bts(mock, {"alice@debian.org", "--sections", "filed"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(result.out,
              ::testing::StartsWith(
                  "Activity report — debian-bts / ~alice@example.org, alice@debian.org\n"));
  EXPECT_THAT(listed(result.out, "Bugs filed"), ElementsAre("3", "2", "1"));
  // One listing per address, then one status call for the three bugs.
  const auto calls = mock.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_THAT(calls[2].numbers, ElementsAre(1, 2, 3));
}

TEST(BtsEndToEnd, OnlyTheBugTrackerTakesSeveralUsers) {
  const RunResult result = run_plovrin({"github", "alice", "bob"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, ::testing::HasSubstr("bob"));
}

TEST(BtsEndToEnd, DatesAreUtcWhateverTheLocalZone) {
  BtsMock mock;
  mock.submitted = {1, 2};
  mock.bugs = {MockBug(1).set("date", epoch(2024, 3, 10, 23, 0)),
               MockBug(2).set("date", epoch(2024, 3, 2, 23, 30))};
  for (const std::string zone : {"UTC", "Pacific/Kiritimati", "America/Los_Angeles"}) {
    SCOPED_TRACE(zone);
    const RunResult result = run_bts(mock, {}, {{"TZ", zone}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_THAT(listed(result.out, "Bugs filed"), ElementsAre("1"));
    EXPECT_THAT(result.out, HasSubstr(" · created 2024-03-10\n"));
  }

  // A window start given with an offset moves to the day before in UTC.
  const RunResult shifted = run_plovrin({"bts",
                                         "alice@example.org",
                                         "--soap-url",
                                         mock.soap_url(),
                                         "--since",
                                         "2024-03-03T01:00:00+02:00",
                                         "--until",
                                         "2024-03-10T23:00:00"});
  EXPECT_EQ(shifted.exit_code, 0) << shifted.err;
  EXPECT_THAT(listed(shifted.out, "Bugs filed"), ElementsAre("2"));
  EXPECT_THAT(shifted.out, HasSubstr(" · created 2024-03-02\n"));
}

TEST(BtsEndToEnd, MissingAndOddFields) {
  BtsMock mock;
  mock.submitted = {1, 2, 3, 4};
  mock.owned = {1, 2, 3, 4};
  mock.bugs = {
      MockBug(1)
          .set("subject", "")
          .drop("package")
          .set("severity", "")
          .set("pending", "")
          .set("date", epoch(2024, 3, 6))
          .set("log_modified", "not a date"),
      MockBug(2)
          .set("subject", "first line\nsecond line")
          .set("package", "0")
          .drop("date")
          .set("log_modified", epoch(2024, 3, 6)),
      MockBug(3)
          .set("bug_num", "")
          .set("date", epoch(2024, 3, 6))
          .set("log_modified", epoch(2024, 3, 6)),
      MockBug(4)
          .drop("subject")
          .drop("severity")
          .drop("pending")
          .set("date", "")
          .drop("log_modified"),
  };
  const RunResult result = run_bts(mock, {"--server", "https://debbugs.gnu.org///"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out,
            kHeader + "\n"
                      "Bugs filed (1)\n"
                      "  [#1] (untitled)\n"
                      "    (no package) · unknown · severity unknown · created 2024-03-06\n"
                      "    https://debbugs.gnu.org/1\n"
                      "\n"
                      "Bugs owned, updated (1)\n"
                      "  [#2] first line second line\n"
                      "    0 · pending · severity normal · last modified 2024-03-06\n"
                      "    https://debbugs.gnu.org/2\n");
}

TEST(BtsEndToEnd, EmptyAnswersMakeNoStatusCall) {
  struct Case {
    std::string name;
    std::string known_address;
    std::vector<std::int64_t> submitted;
  };
  const Case cases[] = {{"no bugs", "alice@example.org", {}},
                        {"unknown address", "someone@example.org", {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BtsMock mock;
    mock.address = c.known_address;
    mock.submitted = c.submitted;
    mock.bugs = {MockBug(1).set("date", epoch(2024, 3, 6))};
    const RunResult result = run_bts(mock);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out,
              kHeader + "\nBugs filed (0)\n  (none)\n\nBugs owned, updated (0)\n  (none)\n");
    EXPECT_EQ(mock.calls().size(), 2u);
  }
}

TEST(BtsEndToEnd, KeepsTheNewestFiveHundredBugs) {
  BtsMock mock;
  for (std::int64_t number = 600; number >= 1; --number) {
    mock.submitted.push_back(number);
  }
  mock.bugs = {MockBug(50).set("date", epoch(2024, 3, 6)),
               MockBug(101).set("date", epoch(2024, 3, 5)),
               MockBug(600).set("date", epoch(2024, 3, 7))};
  const RunResult result = run_bts(mock);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(listed(result.out, "Bugs filed"), ElementsAre("600", "101"));
  EXPECT_THAT(result.out,
              HasSubstr("\n\nWarnings (partial data — some queries failed):\n"
                        "  bug status: 100 older bugs not examined (limit 500)\n"));

  const auto calls = mock.calls();
  ASSERT_EQ(calls.size(), 3u);
  std::vector<std::int64_t> expected;
  for (std::int64_t number = 101; number <= 600; ++number) {
    expected.push_back(number);
  }
  EXPECT_EQ(calls[2].numbers, expected);
}

TEST(BtsEndToEnd, FailedQueriesBecomeWarnings) {
  const Reply fault =
      soap_reply(500,
                 fault_body("soap:Server",
                            "The following parameter was passed in the call to "
                            "Debbugs::Bugs::get_bugs but was not listed\n at Bugs.pm line "
                            "156.\n\tDebbugs::Bugs::get_bugs(...) called at SOAP.pm line 181"),
                 "text/xml; charset=utf-8");
  const Reply not_xml = soap_reply(200, "<<<this is not xml");
  const Reply gateway =
      soap_reply(503, "<html><body>Service Unavailable</body></html>", "text/html");
  struct Case {
    std::string name;
    std::map<std::string, Reply> replies;
    std::vector<std::string> warnings; // each a prefix of its line
    std::vector<std::string> filed;
    std::vector<std::string> owned;
    std::vector<std::int64_t> status_numbers; // empty: no get_status call
  };
  const Case cases[] = {
      {"submitter fault",
       {{"submitter", fault}},
       {"bugs filed: SoapFault: The following parameter was passed in the call to "
        "Debbugs::Bugs::get_bugs but was not listed\n"},
       {},
       {"20"},
       {20, 40}},
      {"owner not xml",
       {{"owner", not_xml}},
       {"bugs owned: SoapDecodeError: answer is not XML"},
       {"20", "10"},
       {},
       {10, 20}},
      {"status unavailable", {{"get_status", gateway}}, {"bug status: "}, {}, {}, {10, 20, 40}},
      {"both searches fail",
       {{"submitter", gateway}, {"owner", fault}},
       {"bugs filed: ", "bugs owned: SoapFault: The following parameter"},
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BtsMock mock;
    mock.submitted = {10, 20};
    mock.owned = {20, 40};
    mock.bugs = {MockBug(10).set("date", epoch(2024, 3, 4)).set("log_modified", epoch(2024, 3, 4)),
                 MockBug(20).set("date", epoch(2024, 3, 5)).set("log_modified", epoch(2024, 3, 5)),
                 MockBug(40).set("date", epoch(2024, 1, 5)).set("log_modified", epoch(2024, 3, 1))};
    mock.replies = c.replies;
    const RunResult result = run_bts(mock);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(listed(result.out, "Bugs filed"), c.filed);
    EXPECT_EQ(listed(result.out, "Bugs owned, updated"), c.owned);

    const std::string heading = "\n\nWarnings (partial data — some queries failed):\n";
    const auto at = result.out.find(heading);
    ASSERT_NE(at, std::string::npos) << result.out;
    std::vector<std::string> lines;
    std::string rest = result.out.substr(at + heading.size());
    for (auto end = rest.find('\n'); end != std::string::npos; end = rest.find('\n')) {
      lines.push_back(rest.substr(0, end + 1));
      rest.erase(0, end + 1);
    }
    ASSERT_EQ(lines.size(), c.warnings.size()) << result.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_THAT(lines[i], StartsWith("  " + c.warnings[i]));
    }

    const auto calls = mock.calls();
    if (c.status_numbers.empty()) {
      EXPECT_EQ(calls.size(), 2u);
    } else {
      ASSERT_EQ(calls.size(), 3u);
      EXPECT_EQ(calls[2].numbers, c.status_numbers);
    }
  }
}

TEST(BtsEndToEnd, HostileTextsReachTheTerminalCleanedOnTheirOwnLines) {
  const auto run_with = [](const std::string& text) {
    BtsMock mock;
    mock.submitted = {10};
    mock.bugs = {MockBug(10)
                     .set("subject", text)
                     .set("package", text)
                     .set("log_modified", epoch(2024, 3, 5))};
    mock.replies["owner"] = soap_reply(500, fault_body("soap:Server", text));
    return run_bts(mock);
  };
  const RunResult plain = run_with("plain");
  ASSERT_THAT(plain.out, HasSubstr("  bugs owned: SoapFault: plain\n"));
  expect_clean_runs([&](const std::string& text, bool) { return run_with(text); }, plain);
}

TEST(BtsEndToEnd, HugeFaultGivesOneShortWarningLine) {
  BtsMock mock;
  mock.replies["submitter"] =
      soap_reply(500, fault_body("soap:Server", std::string(10 * 1024 * 1024, 'x')));
  const RunResult result = run_bts(mock);

  EXPECT_EQ(result.exit_code, 0);
  const auto at = result.out.find("  bugs filed: SoapFault: x");
  ASSERT_NE(at, std::string::npos) << result.out.substr(0, 2000);
  const std::string line = result.out.substr(at + 2, result.out.find('\n', at) - at - 2);
  EXPECT_TRUE(line.ends_with("x…"));
  // 499 one-byte characters and the three bytes of the ellipsis.
  EXPECT_EQ(line.size(), 499u + 3u);
}

TEST(BtsEndToEnd, UnreachableEndpointGivesWarnings) {
  std::string url;
  {
    BtsMock closed;
    url = closed.soap_url();
  }
  const RunResult result = run_plovrin({"bts",
                                        "alice@example.org",
                                        "--soap-url",
                                        url,
                                        "--since",
                                        "2024-03-03",
                                        "--until",
                                        "2024-03-11"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("\n  bugs filed: "));
  EXPECT_THAT(result.out, HasSubstr("\n  bugs owned: "));
  EXPECT_THAT(result.out, ::testing::Not(HasSubstr("bug status")));
}

TEST(BtsEndToEnd, ChosenSectionsAloneAreReportedAndQueried) {
  BtsMock full_mock;
  serve_full_report(full_mock);
  const RunResult full = run_bts(full_mock);
  ASSERT_EQ(full.exit_code, 0) << full.err;
  const struct {
    std::string typed;
    std::vector<std::string> titles;
    std::vector<std::string> bug_lists; // the roles get_bugs was asked about
    std::vector<std::int64_t> statuses;
  } cases[] = {
      {"filed", {"Bugs filed"}, {"submitter"}, {10, 20, 30}},
      {"owned", {"Bugs owned, updated"}, {"owner"}, {20, 40}},
      {"owned,filed",
       {"Bugs filed", "Bugs owned, updated"},
       {"submitter", "owner"},
       {10, 20, 30, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    BtsMock mock;
    serve_full_report(mock);
    const RunResult chosen = run_bts(mock, {"--sections", c.typed});
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    EXPECT_EQ(chosen.out, only_sections(full.out, c.titles));
    std::vector<std::string> bug_lists;
    std::vector<std::int64_t> statuses;
    for (const SoapCall& call : mock.calls()) {
      if (call.method == "get_bugs") {
        bug_lists.push_back(call.args.at(0));
      } else {
        statuses.insert(statuses.end(), call.numbers.begin(), call.numbers.end());
      }
    }
    EXPECT_EQ(bug_lists, c.bug_lists);
    EXPECT_EQ(statuses, c.statuses);
  }
}

} // namespace
} // namespace plovrin::testing::bts
