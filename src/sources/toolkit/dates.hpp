#pragma once

#include <model/datetime.hpp>

#include <nlohmann/json.hpp>

#include <string_view>

namespace plovrin::sources {

// ISO 8601 extended date or date-time ("T" or blank between date and time,
// seconds and fraction optional, "Z" or "+HH:MM" optional), converted to UTC.
// Anything else gives nothing.
OptionalDateTime parse_timestamp(std::string_view text);

// The same for a JSON value: only a text can hold a timestamp; any other
// value (null, a number, an object) gives nothing.
OptionalDateTime parse_json_timestamp(const nlohmann::json& value);

// since <= value < until, for a present value.
bool in_window(const OptionalDateTime& value, DateTime since, DateTime until);

// "%Y-%m-%d", or "—" for nothing.
std::string fmt_date(const OptionalDateTime& value);

} // namespace plovrin::sources
