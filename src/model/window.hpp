#pragma once

#include <model/datetime.hpp>

namespace plovrin {

// The half-open reporting window: `since` <= t < `until`.
struct Window {
  DateTime since;
  DateTime until;
};

// Midnight of the day that holds the last instant before `until`, the
// window's exclusive end: the day before for a midnight end, the same day
// otherwise. The period line and the services' inclusive date ranges both end
// on it, so they never name a day the window does not reach.
DateTime last_day_before(DateTime until);

} // namespace plovrin
