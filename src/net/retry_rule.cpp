/*
 * Decides whether an answer is worth sending again. An explicit Retry-After wait on 429 or 503
 * comes first, and the rate-limit headers of a 403 or 429 are read only when there is no such
 * wait.
 */
#include <net/rate_limit.hpp>
#include <net/retry_rule.hpp>

namespace plovrin::net {

namespace {

std::optional<std::chrono::milliseconds>
asked_wait(long status, const Headers& headers, WallClock::time_point now) {
  if (status != 429 && status != 503) {
    return std::nullopt;
  }
  const auto value = headers.get("retry-after");
  // A value that cannot be read counts as no wait at all.
  const auto wait = value ? retry_after_wait(*value, now) : std::nullopt;
  return wait ? std::optional<std::chrono::milliseconds>(*wait) : std::nullopt;
}

} // namespace

std::optional<std::chrono::milliseconds> retry_wait(long status,
                                                    const Headers& headers,
                                                    int retries_done,
                                                    WallClock::time_point now,
                                                    std::chrono::milliseconds left,
                                                    const std::string& host) {
  std::optional<std::chrono::milliseconds> wait = asked_wait(status, headers, now);
  if (!wait && (status == 403 || status == 429)) {
    if (const auto limit = used_up_limit(headers)) {
      // A reset 30.2 s away waits 31200 ms: 30200 ms rounded up, plus the second's margin.
      wait = std::max(std::chrono::milliseconds(0),
                      std::chrono::ceil<std::chrono::milliseconds>(limit->reset - now) +
                          std::chrono::seconds(1));
      if (*wait > left) {
        // Raised whatever the retry count, while a Retry-After wait too long for `left` only lets
        // the answer stand.
        throw RateLimited(host, *limit, now);
      }
    }
  }
  if (!wait || *wait > left || retries_done >= MAX_RETRIES) {
    return std::nullopt;
  }
  return wait;
}

} // namespace plovrin::net
