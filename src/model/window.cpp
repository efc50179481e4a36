#include <model/window.hpp>

namespace plovrin {

DateTime last_day_before(DateTime until) {
  return start_of_day(until - std::chrono::microseconds{1});
}

} // namespace plovrin
