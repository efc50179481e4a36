#pragma once

#include <model/datetime.hpp>

#include <chrono>

namespace plovrin {

// The half-open reporting window: `since` <= t < `until`.
struct Window {
  DateTime since;
  DateTime until;
};

// The seven days before the UTC day of `now`, plus that whole day.
Window last_week_window(std::chrono::system_clock::time_point now);
Window last_week_window();

} // namespace plovrin
