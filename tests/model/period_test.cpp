#include <model/period.hpp>

#include <gtest/gtest.h>

namespace plovrin {
namespace {

using std::chrono::hours;
using std::chrono::system_clock;

const system_clock::time_point NOW = make_datetime(2024, 3, 10, 15, 30);

constexpr const char* TOGETHER = "--since and --until must be given together: a window needs both "
                                 "its start and its end (or use --period).";

PeriodOptions period(std::optional<std::string> since, std::optional<std::string> until) {
  return PeriodOptions{std::move(since), std::move(until)};
}

TEST(SettleWindow, ParsesAndConvertsToUtc) {
  const struct {
    const char* since;
    const char* until;
    DateTime expected_since;
    DateTime expected_until;
  } cases[] = {
      {"2024-01-01", "2024-01-08", make_datetime(2024, 1, 1), make_datetime(2024, 1, 8)},
      {"2024-01-01T00:00:00+02:00",
       "2024-01-02",
       make_datetime(2023, 12, 31, 22),
       make_datetime(2024, 1, 2)},
      {"2024-01-01", "2024-01-08T12:00", make_datetime(2024, 1, 1), make_datetime(2024, 1, 8, 12)},
      {"20240101", "20240108T1200", make_datetime(2024, 1, 1), make_datetime(2024, 1, 8, 12)},
      {"2024-01-01T09:00+0100",
       "2024-01-01T17:00-0130",
       make_datetime(2024, 1, 1, 8),
       make_datetime(2024, 1, 1, 18, 30)},
      {"2024-01-01 06:00:00.5Z",
       "2024-01-01T07:00Z",
       make_datetime(2024, 1, 1, 6, 0, 0, 500000),
       make_datetime(2024, 1, 1, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.since) + " .. " + c.until);
    const Window window = settle_window(period(c.since, c.until), std::nullopt, NOW, TimeZone());
    EXPECT_EQ(window.since, c.expected_since);
    EXPECT_EQ(window.until, c.expected_until);
  }
}

TEST(SettleWindow, NoOrEmptyOptionsGiveTheLastWeekBeforeNow) {
  for (const auto& options :
       {period(std::nullopt, std::nullopt), period("", ""), period("", std::nullopt)}) {
    const Window window = settle_window(options, std::nullopt, NOW, TimeZone());
    EXPECT_EQ(window.since, make_datetime(2024, 3, 3));
    EXPECT_EQ(window.until, make_datetime(2024, 3, 11));
  }
}

TEST(SettleWindow, RefusesWhatMakesNoWindow) {
  const struct {
    std::optional<std::string> since;
    std::optional<std::string> until;
    const char* message;
  } cases[] = {
      {"2024-01-01", std::nullopt, TOGETHER},
      {"", "2024-01-08", TOGETHER},
      {"2024-01-08", "2024-01-08", "--since must be earlier than --until."},
      {"2024-01-09", "2024-01-08", "--since must be earlier than --until."},
      {"last week",
       "2024-01-08",
       "--since must be an ISO date or date-time, not 'last week': use YYYY-MM-DD or "
       "YYYY-MM-DDTHH:MM[:SS][±HH:MM]."},
      {"2024-01-01",
       "2024-02-30",
       "--until must be an ISO date or date-time, not '2024-02-30': use YYYY-MM-DD or "
       "YYYY-MM-DDTHH:MM[:SS][±HH:MM]."},
      {"2024-01-01", "", TOGETHER},
      {"it's",
       "2024-01-08",
       "--since must be an ISO date or date-time, not \"it's\": use YYYY-MM-DD or "
       "YYYY-MM-DDTHH:MM[:SS][±HH:MM]."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      settle_window(period(c.since, c.until), std::nullopt, NOW, TimeZone());
      ADD_FAILURE() << "no PeriodError";
    } catch (const PeriodError& failure) {
      EXPECT_STREQ(failure.what(), c.message);
      EXPECT_EQ(failure.kind(), "PeriodError");
    }
  }
}

TEST(SettleWindow, NamedPeriodGivesItsWindow) {
  PeriodOptions options;
  options.period = "last-month";
  const Window window = settle_window(options, std::nullopt, NOW, TimeZone());
  EXPECT_EQ(window.since, make_datetime(2024, 2, 1));
  EXPECT_EQ(window.until, make_datetime(2024, 3, 1));

  options.since = "";
  options.until = "";
  EXPECT_EQ(settle_window(options, std::nullopt, NOW, TimeZone()).since, make_datetime(2024, 2, 1));
}

// The config file's period stands in only when the command line asks for no
// window at all; bounds given, even empty, set it aside.
TEST(SettleWindow, DefaultPeriodOnlyWhenNothingIsAsked) {
  const NamedPeriod last_month = read_named_period("last-month");
  const struct {
    PeriodOptions asked;
    DateTime since;
    DateTime until;
  } cases[] = {
      {{}, make_datetime(2024, 2, 1), make_datetime(2024, 3, 1)},
      {{.period = "this-year"}, make_datetime(2024, 1, 1), make_datetime(2025, 1, 1)},
      {{.since = "2024-01-02", .until = "2024-01-05"},
       make_datetime(2024, 1, 2),
       make_datetime(2024, 1, 5)},
      {{.since = ""}, make_datetime(2024, 3, 3), make_datetime(2024, 3, 11)},
  };
  for (const auto& c : cases) {
    const Window window = settle_window(c.asked, last_month, NOW, TimeZone());
    EXPECT_EQ(window.since, c.since);
    EXPECT_EQ(window.until, c.until);
  }
}

TEST(SettleWindow, NamedPeriodWithBoundsOrUnknownIsRefused) {
  const struct {
    PeriodOptions options;
    const char* message;
  } cases[] = {
      {{"2024-01-01", std::nullopt, "last-week"},
       "--period cannot be combined with --since or --until."},
      {{std::nullopt, "2024-01-01", "today"},
       "--period cannot be combined with --since or --until."},
      {{std::nullopt, std::nullopt, "fortnight"},
       "unknown period 'fortnight': use today, yesterday, {this,last}-{week,month,quarter,year}, "
       "or a year, quarter, month or ISO week such as 2024, 2024-Q1, 2024-03, 2024-W05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      settle_window(c.options, std::nullopt, NOW, TimeZone());
      ADD_FAILURE() << "no PeriodError";
    } catch (const PeriodError& failure) {
      EXPECT_STREQ(failure.what(), c.message);
    }
  }
}

TEST(LastWeekWindow, CutsToUtcMidnight) {
  const struct {
    system_clock::time_point now;
    DateTime since;
    DateTime until;
  } cases[] = {
      {make_datetime(2024, 3, 10), make_datetime(2024, 3, 3), make_datetime(2024, 3, 11)},
      {make_datetime(2024, 3, 10, 23, 59, 59, 999999),
       make_datetime(2024, 3, 3),
       make_datetime(2024, 3, 11)},
      {make_datetime(2024, 12, 31, 23, 59, 59),
       make_datetime(2024, 12, 24),
       make_datetime(2025, 1, 1)},
      {make_datetime(2024, 3, 1, 10), make_datetime(2024, 2, 23), make_datetime(2024, 3, 2)},
      // 01:30 at +02:00 is still the previous day in UTC.
      {make_datetime(2024, 3, 10, 1, 30) - hours{2},
       make_datetime(2024, 3, 2),
       make_datetime(2024, 3, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(iso_text(std::chrono::floor<std::chrono::microseconds>(c.now)));
    const Window window = last_week_window(c.now, TimeZone());
    EXPECT_EQ(window.since, c.since);
    EXPECT_EQ(window.until, c.until);
  }
}

} // namespace
} // namespace plovrin
