/*
 * Reads the used-up rate limits that GitHub and GitLab report in their answers, and words the
 * failure raised when one cannot be waited out. Each pair of header names is tried in turn. The
 * first pair showing zero requests remaining and a readable reset gives the limit, and for the
 * message its reset is rounded up to the minute.
 */
#include <model/datetime.hpp>
#include <net/rate_limit.hpp>
#include <util/text.hpp>

namespace plovrin::net {

namespace {

struct LimitHeaders {
  const char* remaining;
  const char* reset;
};

constexpr LimitHeaders GITHUB = {"x-ratelimit-remaining", "x-ratelimit-reset"};
constexpr LimitHeaders GITLAB = {"ratelimit-remaining", "ratelimit-reset"};

std::optional<WallClock::time_point> reset_when_used_up(const Headers& headers,
                                                        const LimitHeaders& names) {
  const auto remaining = headers.get(names.remaining);
  const auto reset = headers.get(names.reset);
  // A remaining count that is missing, unreadable or above zero means the limit still has room.
  if (!remaining || !reset || util::parse_integer(*remaining) != 0) {
    return std::nullopt;
  }
  const auto epoch = util::parse_integer(*reset);
  // A negative reset is refused rather than read as a moment before the epoch.
  if (!epoch || *epoch < 0) {
    return std::nullopt;
  }
  return WallClock::time_point(std::chrono::seconds(*epoch));
}

// "14:05 UTC", rounded up to the minute so that it is never too early, with
// the date before it when the reset falls on another day.
std::string reset_text(WallClock::time_point reset, WallClock::time_point now) {
  const DateTime at = std::chrono::ceil<std::chrono::minutes>(reset);
  const std::string text = iso_text(at);
  // Takes HH:MM from after the date and its separator in the ISO text, so a reset at 14:04:01
  // reads 14:05.
  const std::string time = text.substr(11, 5) + " UTC";
  return date_text(at) == date_text(std::chrono::floor<std::chrono::microseconds>(now))
             ? time
             : date_text(at) + " " + time;
}

std::string
used_up_message(const std::string& host, const UsedUpLimit& limit, WallClock::time_point now) {
  // Only a plain word: the name comes from the service.
  const std::string name = is_token(limit.name) ? limit.name + " " : "";
  return "the " + name + "rate limit of " + host + " is used up until " +
         reset_text(limit.reset, now);
}

} // namespace

std::optional<UsedUpLimit> used_up_limit(const Headers& headers) {
  for (const LimitHeaders& names : {GITHUB, GITLAB}) {
    if (const auto reset = reset_when_used_up(headers, names)) {
      // The name header is read whichever pair matched, so it is empty unless the answer also
      // carries x-ratelimit-resource.
      return UsedUpLimit{headers.get("x-ratelimit-resource").value_or(""), *reset};
    }
  }
  return std::nullopt;
}

RateLimited::RateLimited(const std::string& host,
                         const UsedUpLimit& limit,
                         WallClock::time_point now)
    : Failure("RateLimited", used_up_message(host, limit, now)) {}

} // namespace plovrin::net
