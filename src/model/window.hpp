#pragma once

#include <model/datetime.hpp>
#include <model/time_zone.hpp>

#include <string>

namespace plovrin {

// The half-open reporting window: `since` <= t < `until`, and the zone whose
// calendar days it is counted and shown in.
struct Window {
  DateTime since;
  DateTime until;
  TimeZone zone = {};
};

// Midnight of the day that holds the last instant before `until`, the
// window's exclusive end: the day before for a midnight end, the same day
// otherwise. The period line and the services' inclusive date ranges both end
// on it, so they never name a day the window does not reach.
DateTime last_day_before(DateTime until);

// "%Y-%m-%d" of the day in `zone` that holds `instant`.
std::string local_date_text(DateTime instant, const TimeZone& zone);

} // namespace plovrin
