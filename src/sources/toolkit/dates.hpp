#pragma once

#include <model/datetime.hpp>
#include <model/timestamps.hpp>

#include <nlohmann/json.hpp>

#include <string>

namespace plovrin::sources {

// parse_timestamp for a JSON value: only a text can hold a timestamp; any other
// value (null, a number, an object) gives nothing.
OptionalDateTime parse_json_timestamp(const nlohmann::json& value);

// since <= value < until, for a present value.
bool in_window(const OptionalDateTime& value, DateTime since, DateTime until);

// "%Y-%m-%d", or "—" for nothing.
std::string fmt_date(const OptionalDateTime& value);

} // namespace plovrin::sources
