#include <model/named_period.hpp>
#include <model/period.hpp>

#include <gtest/gtest.h>

namespace plovrin {
namespace {

using std::chrono::system_clock;

DateTime day(int year, unsigned month, unsigned day_of_month) {
  return make_datetime(year, month, day_of_month);
}

TEST(NamedPeriod, EveryNameAndWrittenFormGivesItsWindow) {
  // Monday 2024-12-30 lies in ISO week 2025-W01; 2024 is a leap year.
  const system_clock::time_point monday_new_week = make_datetime(2024, 12, 30, 10);
  const system_clock::time_point leap_day_after = make_datetime(2024, 3, 1);
  const system_clock::time_point sunday_late = make_datetime(2025, 1, 5, 23, 59, 59, 999999);
  const system_clock::time_point new_year = make_datetime(2024, 1, 1);
  const struct {
    const char* text;
    system_clock::time_point now;
    DateTime since;
    DateTime until;
  } cases[] = {
      {"today", monday_new_week, day(2024, 12, 30), day(2024, 12, 31)},
      {"yesterday", monday_new_week, day(2024, 12, 29), day(2024, 12, 30)},
      {"this-week", monday_new_week, day(2024, 12, 30), day(2025, 1, 6)},
      {"last-week", monday_new_week, day(2024, 12, 23), day(2024, 12, 30)},
      {"this-month", monday_new_week, day(2024, 12, 1), day(2025, 1, 1)},
      {"last-month", monday_new_week, day(2024, 11, 1), day(2024, 12, 1)},
      {"this-quarter", monday_new_week, day(2024, 10, 1), day(2025, 1, 1)},
      {"last-quarter", monday_new_week, day(2024, 7, 1), day(2024, 10, 1)},
      {"this-year", monday_new_week, day(2024, 1, 1), day(2025, 1, 1)},
      {"last-year", monday_new_week, day(2023, 1, 1), day(2024, 1, 1)},

      {"today", leap_day_after, day(2024, 3, 1), day(2024, 3, 2)},
      {"yesterday", leap_day_after, day(2024, 2, 29), day(2024, 3, 1)},
      {"this-week", leap_day_after, day(2024, 2, 26), day(2024, 3, 4)},
      {"last-month", leap_day_after, day(2024, 2, 1), day(2024, 3, 1)},
      {"this-quarter", leap_day_after, day(2024, 1, 1), day(2024, 4, 1)},
      {"last-quarter", leap_day_after, day(2023, 10, 1), day(2024, 1, 1)},

      {"today", sunday_late, day(2025, 1, 5), day(2025, 1, 6)},
      {"this-week", sunday_late, day(2024, 12, 30), day(2025, 1, 6)},
      {"last-week", sunday_late, day(2024, 12, 23), day(2024, 12, 30)},
      {"this-month", sunday_late, day(2025, 1, 1), day(2025, 2, 1)},
      {"last-month", sunday_late, day(2024, 12, 1), day(2025, 1, 1)},
      {"last-quarter", sunday_late, day(2024, 10, 1), day(2025, 1, 1)},
      {"last-year", sunday_late, day(2024, 1, 1), day(2025, 1, 1)},

      {"yesterday", new_year, day(2023, 12, 31), day(2024, 1, 1)},
      {"this-week", new_year, day(2024, 1, 1), day(2024, 1, 8)},
      {"last-week", new_year, day(2023, 12, 25), day(2024, 1, 1)},
      {"last-month", new_year, day(2023, 12, 1), day(2024, 1, 1)},
      {"last-quarter", new_year, day(2023, 10, 1), day(2024, 1, 1)},

      // Written forms do not depend on "now".
      {"2024-W05", new_year, day(2024, 1, 29), day(2024, 2, 5)},
      {"2024-W01", sunday_late, day(2024, 1, 1), day(2024, 1, 8)},
      {"2025-W01", new_year, day(2024, 12, 30), day(2025, 1, 6)},
      {"2020-W01", new_year, day(2019, 12, 30), day(2020, 1, 6)},
      {"2020-W53", new_year, day(2020, 12, 28), day(2021, 1, 4)},
      {"2026-W53", new_year, day(2026, 12, 28), day(2027, 1, 4)},
      {"2024-W52", new_year, day(2024, 12, 23), day(2024, 12, 30)},
      {"2024-02", new_year, day(2024, 2, 1), day(2024, 3, 1)},
      {"2023-02", new_year, day(2023, 2, 1), day(2023, 3, 1)},
      {"2024-12", new_year, day(2024, 12, 1), day(2025, 1, 1)},
      {"2024-Q1", new_year, day(2024, 1, 1), day(2024, 4, 1)},
      {"2024-Q2", new_year, day(2024, 4, 1), day(2024, 7, 1)},
      {"2024-Q4", new_year, day(2024, 10, 1), day(2025, 1, 1)},
      {"2024", sunday_late, day(2024, 1, 1), day(2025, 1, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " +
                 iso_text(std::chrono::floor<std::chrono::microseconds>(c.now)));
    const Window window = period_window(read_named_period(c.text), c.now, TimeZone());
    EXPECT_EQ(iso_text(window.since), iso_text(c.since));
    EXPECT_EQ(iso_text(window.until), iso_text(c.until));
  }
}

TEST(NamedPeriod, AnyOtherTextIsRefusedWithTheAcceptedForms) {
  for (const char* text :
       {"",        "Today",   "last-fortnight", "next-week", "2024-13", "2024-00",   "2024-3",
        "2024-Q0", "2024-Q5", "2024-q1",        "2024-W00",  "2024-W5", "2024-W5x",  "2024-W05-1",
        "0000",    "24",      "20240",          "2024-",     "+024",    "2024-01-01"}) {
    SCOPED_TRACE(text);
    try {
      read_named_period(text);
      ADD_FAILURE() << "no PeriodError";
    } catch (const PeriodError& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "unknown period '" + std::string(text) +
                    "': use today, yesterday, {this,last}-{week,month,quarter,year}, or a year, "
                    "quarter, month or ISO week such as 2024, 2024-Q1, 2024-03, 2024-W05");
    }
  }
}

TEST(NamedPeriod, AWeekTheYearLacksIsRefusedWithTheYearsCount) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"2024-W53", "2024 has 52 ISO weeks"},
      {"2021-W53", "2021 has 52 ISO weeks"},
      {"2020-W54", "2020 has 53 ISO weeks"},
      {"2026-W99", "2026 has 53 ISO weeks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      read_named_period(c.text);
      ADD_FAILURE() << "no UnknownPeriod";
    } catch (const UnknownPeriod& failure) {
      EXPECT_STREQ(failure.what(), c.message);
    }
  }
}

} // namespace
} // namespace plovrin
