#pragma once

#include <model/window.hpp>

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace plovrin {

// The calendar units a period is named by; weeks start on Monday (ISO 8601).
enum class CalendarUnit { day, week, month, quarter, year };

// One whole calendar unit. A word ("last-week") means the unit that
// holds "now", moved by `offset` units; a written one ("2024-W05") starts on
// `first_day`.
struct NamedPeriod {
  CalendarUnit unit = CalendarUnit::day;
  std::optional<std::chrono::sys_days> first_day;
  int offset = 0;
};

// The period that `text` names: today, yesterday, this-week, last-week,
// this-month, last-month, this-quarter, last-quarter, this-year, last-year, or
// an ISO week "2024-W05", a month "2024-03", a quarter "2024-Q1", a year
// "2024". Raises PeriodError, listing these forms, for any other text.
NamedPeriod read_named_period(std::string_view text);

// The words of read_named_period, "today" to "last-year", in that order.
std::vector<std::string_view> period_words();

// The half-open window of `period` when it is `now` in `zone`: from the
// start of its first day to the start of the first day after it, days being
// those of `zone`.
Window period_window(const NamedPeriod& period,
                     std::chrono::system_clock::time_point now,
                     const TimeZone& zone);

} // namespace plovrin
