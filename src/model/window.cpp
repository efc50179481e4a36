#include <model/window.hpp>

namespace plovrin {

DateTime last_day_before(DateTime until) {
  return start_of_day(until - std::chrono::microseconds{1});
}

std::string local_date_text(DateTime instant, const TimeZone& zone) {
  return date_text(zone.wall_time(instant));
}

} // namespace plovrin
