#include <sources/github/search_range.hpp>

#include <chrono>

namespace plovrin::sources::github {

using namespace std::chrono;

SearchRange search_range(const Window& window) {
  if (window.zone.is_utc()) {
    return {date_text(window.since) + ".." + date_text(last_day_before(window.until)), false};
  }
  // Both ends are inclusive and counted in seconds: the first whole second
  // at or after the start, the last one before the end.
  const DateTime first = ceil<seconds>(window.since);
  const DateTime last = floor<seconds>(window.until - microseconds{1});
  return {iso_text(first) + "+00:00.." + iso_text(last) + "+00:00", true};
}

} // namespace plovrin::sources::github
