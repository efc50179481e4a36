#include <model/window.hpp>

namespace plovrin {

using namespace std::chrono;

Window last_week_window(system_clock::time_point now) {
  const DateTime today = start_of_day(floor<microseconds>(now));
  return Window{today - days{7}, today + days{1}};
}

Window last_week_window() { return last_week_window(system_clock::now()); }

} // namespace plovrin
