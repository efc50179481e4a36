/*
 * Spaces starts by a window of the last count reserved starts.
 */
#include <net/pace.hpp>

#include <algorithm>

namespace plovrin::net {

Pace::Pace(std::size_t count, std::chrono::milliseconds period)
    : count_(std::max<std::size_t>(1, count)), period_(period) {}

Pace::TimePoint Pace::reserve(TimePoint now) {
  TimePoint start = now;
  if (starts_.size() == count_) {
    // Count 2, period 1 s, starts at 0 and 0.3 s: asking at 0.5 s gets 1 s.
    start = std::max(now, starts_.front() + period_);
    starts_.pop_front();
  }
  starts_.push_back(start);
  return start;
}

} // namespace plovrin::net
