#pragma once

#include <net/headers.hpp>
#include <net/retry_after.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace plovrin::net {

// A request is sent at most this many times more after a refusal that asks
// to wait.
inline constexpr int MAX_RETRIES = 2;

// How long to wait before sending a request again after its answer, or
// nothing when the answer stands as it came:
// - 429 or 503 with a readable Retry-After: its wait;
// - 403 or 429 saying a rate limit is used up (see used_up_limit): until a
//   second after the reset, that the clocks need not agree to the second;
// both only while fewer than MAX_RETRIES retries were made and the wait
// fits in `left`, the time the request may still take. A used-up limit that
// resets later than that raises RateLimited (naming `host`) at once, since
// waiting could not help and trying again only spends the limit.
std::optional<std::chrono::milliseconds> retry_wait(long status,
                                                    const Headers& headers,
                                                    int retries_done,
                                                    WallClock::time_point now,
                                                    std::chrono::milliseconds left,
                                                    const std::string& host);

} // namespace plovrin::net
