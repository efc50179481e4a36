#pragma once

#include <model/datetime.hpp>

#include <string_view>

namespace plovrin {

// ISO 8601 date or date-time, extended ("2024-01-02T09:30") or basic
// ("20240102T0930"), converted to UTC: "T" or blank between date and time,
// seconds and fraction optional, "Z", "+HH:MM" or "+HHMM" optional.
// Anything else gives nothing, and so does an instant outside the years 1 to
// 9999 in UTC. Both the command line and the services' answers are read with it.
OptionalDateTime parse_timestamp(std::string_view text);

} // namespace plovrin
