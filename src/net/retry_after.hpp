#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace plovrin::net {

using WallClock = std::chrono::system_clock;

// How long a Retry-After value asks to wait from `now`: a number of seconds,
// or an HTTP date (the IMF form, the RFC 850 form or asctime's), a date
// already past reading as no wait; nothing when the value is neither.
std::optional<std::chrono::seconds> retry_after_wait(std::string_view value,
                                                     WallClock::time_point now);

} // namespace plovrin::net
