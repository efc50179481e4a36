#pragma once

#include <model/failure.hpp>
#include <net/headers.hpp>
#include <net/retry_after.hpp>

#include <optional>
#include <string>

namespace plovrin::net {

// A rate limit that an answer says is used up, and when it resets.
struct UsedUpLimit {
  std::string name{}; // GitHub's name for it (x-ratelimit-resource); empty when not told
  WallClock::time_point reset{};
};

// The limit an answer says is used up: no requests remaining and a reset in
// epoch seconds, as GitHub (x-ratelimit-remaining, x-ratelimit-reset) and
// GitLab (RateLimit-Remaining, RateLimit-Reset) tell it; nothing otherwise.
std::optional<UsedUpLimit> used_up_limit(const Headers& headers);

// A request refused because a rate limit of `host` stays used up for longer
// than the request may wait. The message names the limit and its reset in UTC,
// and shows the date only when it is not the day of `now`.
class RateLimited : public Failure {
public:
  RateLimited(const std::string& host, const UsedUpLimit& limit, WallClock::time_point now);
};

} // namespace plovrin::net
