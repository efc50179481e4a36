#pragma once

#include <model/datetime.hpp>
#include <model/time_zone.hpp>
#include <model/timestamps.hpp>

#include <nlohmann/json.hpp>

#include <string>

namespace plovrin::sources {

// parse_timestamp for a JSON value: only a text can hold a timestamp; any other
// value (null, a number, an object) gives nothing.
OptionalDateTime parse_json_timestamp(const nlohmann::json& value);

// since <= value < until, for a present value.
bool in_window(const OptionalDateTime& value, DateTime since, DateTime until);

// "%Y-%m-%d" of the day in the shown zone, or "—" for nothing.
std::string fmt_date(const OptionalDateTime& value);

// Makes the dates fmt_date shows on the calling thread days of `zone`, while
// this object lives. A collect names its window's zone once, so every entry
// it makes shows the person's days without each builder taking the zone.
class ShownZone {
public:
  explicit ShownZone(const TimeZone& zone);
  ~ShownZone();
  ShownZone(const ShownZone&) = delete;
  ShownZone& operator=(const ShownZone&) = delete;

private:
  const TimeZone* previous_;
};

} // namespace plovrin::sources
