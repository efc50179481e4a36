#pragma once

#include <model/datetime.hpp>

#include <optional>
#include <string_view>

namespace plovrin {

// ISO 8601 date or date-time, extended ("2024-01-02T09:30") or basic
// ("20240102T0930"), converted to UTC: "T" or blank between date and time,
// seconds and fraction optional, "Z", "+HH:MM" or "+HHMM" optional.
// Anything else gives nothing, and so does an instant outside the years 1 to
// 9999 in UTC. Both the command line and the services' answers are read with it.
OptionalDateTime parse_timestamp(std::string_view text);

// A timestamp as written: the date and time it shows, and its offset east
// of UTC in minutes when it has one.
struct WrittenTime {
  DateTime wall;
  std::optional<int> offset_minutes;
};

// The parts of a text parse_timestamp reads, before any offset is applied
// and the calendar's bounds are checked.
std::optional<WrittenTime> read_timestamp(std::string_view text);

// `instant` when it lies in the years 1 to 9999, nothing otherwise.
OptionalDateTime within_calendar(DateTime instant);

} // namespace plovrin
