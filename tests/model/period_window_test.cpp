#include <model/datetime.hpp>
#include <model/period.hpp>

#include <gtest/gtest.h>

namespace plovrin {
namespace {

using std::chrono::system_clock;

TEST(PeriodName, RelativeNamesAroundCalendarEdges) {
  // Monday 2024-12-30, 10:00 UTC: the week, month, quarter and year all change around it.
  const system_clock::time_point monday{make_datetime(2024, 12, 30, 10, 0, 0)};
  // Thursday 2024-02-29, the last day of a leap February.
  const system_clock::time_point leap{make_datetime(2024, 2, 29, 23, 59, 0)};
  const struct {
    system_clock::time_point now;
    std::string name;
    std::string since;
    std::string until;
  } cases[] = {
      {monday, "today", "2024-12-30", "2024-12-31"},
      {monday, "yesterday", "2024-12-29", "2024-12-30"},
      {monday, "this-week", "2024-12-30", "2025-01-06"},
      {monday, "last-week", "2024-12-23", "2024-12-30"},
      {monday, "this-month", "2024-12-01", "2025-01-01"},
      {monday, "last-month", "2024-11-01", "2024-12-01"},
      {monday, "this-quarter", "2024-10-01", "2025-01-01"},
      {monday, "last-quarter", "2024-07-01", "2024-10-01"},
      {monday, "this-year", "2024-01-01", "2025-01-01"},
      {monday, "last-year", "2023-01-01", "2024-01-01"},
      {leap, "this-week", "2024-02-26", "2024-03-04"},
      {leap, "this-month", "2024-02-01", "2024-03-01"},
      {leap, "last-quarter", "2023-10-01", "2024-01-01"},
      {leap, "today", "2024-02-29", "2024-03-01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " at " +
                 date_text(DateTime{std::chrono::floor<std::chrono::microseconds>(c.now)}));
    const Window window = settle_window({.period = c.name}, std::nullopt, c.now, TimeZone());
    EXPECT_EQ(date_text(window.since), c.since);
    EXPECT_EQ(date_text(window.until), c.until);
  }
  for (const char* unknown : {"fortnight", "", "Last-Week", "last week"}) {
    EXPECT_THROW(settle_window({.period = unknown}, std::nullopt, monday, TimeZone()),
                 UnknownPeriod)
        << unknown;
  }
}

} // namespace
} // namespace plovrin
