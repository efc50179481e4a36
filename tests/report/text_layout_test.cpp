#include <report/entry_text.hpp>
#include <report/text_layout.hpp>

#include <gtest/gtest.h>

namespace plovrin::report {
namespace {

ActivityReport base_report() {
  ActivityReport report;
  report.source = "github";
  report.username = "alice";
  report.since = make_datetime(2024, 1, 1);
  report.until = make_datetime(2024, 1, 9);
  return report;
}

TEST(TextLayout, HeaderAndPeriodOnly) {
  EXPECT_EQ(format_report(base_report()),
            "Activity report — github / ~alice\n"
            "Period: 2024-01-01 .. 2024-01-08 (UTC, inclusive)");
}

TEST(TextLayout, PeriodEndsOnTheDayOfTheLastInstantInsideTheWindow) {
  const struct {
    DateTime since;
    DateTime until;
    const char* period;
  } cases[] = {
      {make_datetime(2024, 1, 1), make_datetime(2024, 1, 2), "2024-01-01 .. 2024-01-01"},
      {make_datetime(2024, 1, 1, 9), make_datetime(2024, 1, 1, 17), "2024-01-01 .. 2024-01-01"},
      {make_datetime(2024, 1, 1), make_datetime(2024, 1, 8, 12), "2024-01-01 .. 2024-01-08"},
      {make_datetime(2024, 1, 1), make_datetime(2024, 1, 8), "2024-01-01 .. 2024-01-07"},
      {make_datetime(2024, 1, 1),
       make_datetime(2024, 1, 8, 0, 0, 0, 1),
       "2024-01-01 .. 2024-01-08"},
      {make_datetime(2023, 12, 31, 23), make_datetime(2024, 3, 1), "2023-12-31 .. 2024-02-29"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(iso_text(c.since) + " .. " + iso_text(c.until));
    ActivityReport report = base_report();
    report.since = c.since;
    report.until = c.until;
    report.source = "debian-bts";
    report.username = "me@example.org";
    report.note = "";
    EXPECT_EQ(format_report(report),
              std::string("Activity report — debian-bts / ~me@example.org\n"
                          "Period: ") +
                  c.period + " (UTC, inclusive)");
  }
}

TEST(TextLayout, SectionsWarningsAndNote) {
  ActivityReport report = base_report();
  report.sections = {
      Section{"Pull requests authored",
              {ActivityEntry{
                   {"[open] One", EntryLine{"created 2024-01-02", "merged —"}, "https://x/1"}},
               ActivityEntry{{"[merged] Two",
                              EntryLine{"created 2024-01-03", "merged 2024-01-04"},
                              "https://x/2"}},
               ActivityEntry{{"single"}}}},
      Section{"Issues", {}},
  };
  report.warnings = {"first: HTTP 403 (rate limited)", "second: ConnectError: refused"};
  report.note = "Note: closing words.";
  EXPECT_EQ(format_report(report),
            "Activity report — github / ~alice\n"
            "Period: 2024-01-01 .. 2024-01-08 (UTC, inclusive)\n"
            "\n"
            "Pull requests authored (3)\n"
            "  [open] One\n"
            "    created 2024-01-02 · merged —\n"
            "    https://x/1\n"
            "  [merged] Two\n"
            "    created 2024-01-03 · merged 2024-01-04\n"
            "    https://x/2\n"
            "  single\n"
            "\n"
            "Issues (0)\n"
            "  (none)\n"
            "\n"
            "Warnings (partial data — some queries failed):\n"
            "  first: HTTP 403 (rate limited)\n"
            "  second: ConnectError: refused\n"
            "\n"
            "Note: closing words.");
}

TEST(TextLayout, SectionAlone) {
  EXPECT_EQ(format_section(Section{"Commits pushed", {}}), "Commits pushed (0)\n  (none)");
  EXPECT_EQ(format_section(Section{"T", {ActivityEntry{{"a"}}, ActivityEntry{{"b", "c"}}}}),
            "T (2)\n  a\n  b\n    c");
}

TEST(EntryText, IndentsLinesAndJoinsFacts) {
  const struct {
    ActivityEntry entry;
    const char* expected;
  } cases[] = {
      {ActivityEntry{{"[open] Title", EntryLine{"created 2024-05-01", "merged —"}, "https://x/1"}},
       "  [open] Title\n    created 2024-05-01 · merged —\n    https://x/1"},
      {ActivityEntry{{"only"}}, "  only"},
      {ActivityEntry{{"a", ""}}, "  a\n    "},
      {ActivityEntry{{EntryLine{"pkg", "pending", "severity normal"}}},
       "  pkg · pending · severity normal"},
      {ActivityEntry{{"a", EntryLine{"x"}, EntryLine{"", ""}}}, "  a\n    x\n     · "},
      {ActivityEntry{{"a", EntryLine{std::vector<std::string>{}}}}, "  a\n    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(entry_text(c.entry), c.expected);
  }
}

} // namespace
} // namespace plovrin::report
