#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace plovrin {

// A calendar date and time of day with microsecond resolution. It carries no
// zone and always means UTC; values with an offset are converted where they
// enter the program.
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;
using OptionalDateTime = std::optional<DateTime>;

// Builds a date-time from its calendar parts (UTC).
DateTime make_datetime(int year,
                       unsigned month,
                       unsigned day,
                       int hour = 0,
                       int minute = 0,
                       int second = 0,
                       int microsecond = 0);

// "%Y-%m-%d" of the calendar date; the time of day is dropped.
std::string date_text(DateTime dt);

// "%Y-%m-%dT%H:%M:%S" followed by ".ffffff" when the microseconds are not zero.
std::string iso_text(DateTime dt);

// Midnight at the start of the day that holds `dt`.
DateTime start_of_day(DateTime dt);

} // namespace plovrin
