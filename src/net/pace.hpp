#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace plovrin::net {

// At most `count` starts in any stretch of `period`: the starts of the last
// `count` requests are kept, and a request may start once the oldest of them
// is `period` old. Below the limit nothing waits at all.
class Pace {
public:
  using TimePoint = std::chrono::steady_clock::time_point;

  Pace(std::size_t count, std::chrono::milliseconds period);

  // The moment a request that asks at `now` may start; it is taken for that
  // request at once, so that the next one asking gets a later moment.
  TimePoint reserve(TimePoint now);

private:
  std::size_t count_;
  std::chrono::milliseconds period_;
  std::deque<TimePoint> starts_; // oldest first, never later than the one after
};

} // namespace plovrin::net
