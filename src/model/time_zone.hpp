#pragma once

#include <model/datetime.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin {

// The zone a person's calendar days are in: UTC, or an IANA zone whose rules
// (offsets, daylight saving changes) come from ICU's time zone data.
class TimeZone {
public:
  // UTC.
  TimeZone();

  // The IANA zone `name` ("Europe/Berlin"); nothing when ICU knows no zone of
  // that name (custom forms such as "GMT+1" included).
  static std::optional<TimeZone> named(std::string_view name);

  // The name as asked for, "UTC" for UTC.
  const std::string& name() const { return name_; }
  bool is_utc() const { return rules_ == nullptr; }

  // The wall-clock time in this zone at `instant`, on the UTC time line (so
  // date_text of it is the local date).
  DateTime wall_time(DateTime instant) const;
  // The instant the clocks of this zone show `wall`. A time skipped by a
  // change of offset is read with the offset before it, so a day that starts
  // late starts at the change; a time shown twice is its first showing.
  DateTime instant_of(DateTime wall) const;

private:
  struct Rules;

  TimeZone(std::string name, std::shared_ptr<const Rules> rules);

  std::string name_;
  std::shared_ptr<const Rules> rules_; // nothing for UTC
};

// The IANA names ICU knows, for suggestions and completion.
std::vector<std::string> time_zone_names();

// What is wrong with the zone name `name`: "unknown time zone 'Europe/Berln'
// (did you mean 'Europe/Berlin'?)"; nothing for a name TimeZone::named knows.
std::optional<std::string> time_zone_problem(const std::string& name);

} // namespace plovrin
