/*
 * Checks retry_wait, which decides whether to send a request again and after what wait. It works
 * from the reply's status and headers, the retries already made, the answer time and the time
 * left. Only 429 and 503 with a readable Retry-After, or 403 and 429 with a used-up limit, give a
 * wait, and only for up to two retries. A used-up limit that resets beyond the time left raises
 * RateLimited instead.
 */
#include <net/rate_limit.hpp>
#include <net/retry_rule.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plovrin::net {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

const WallClock::time_point ANSWERED_AT = WallClock::time_point(1'800'000'000s);

Headers answer_headers(const std::vector<std::pair<std::string, std::string>>& items) {
  Headers headers;
  for (const auto& [name, value] : items) {
    headers.add(name, value);
  }
  return headers;
}

std::vector<std::pair<std::string, std::string>> used_up_for(std::chrono::seconds wait) {
  return {{"x-ratelimit-remaining", "0"},
          {"x-ratelimit-reset", std::to_string((ANSWERED_AT + wait).time_since_epoch() / 1s)}};
}

TEST(RetryRule, WaitsOnlyForRefusalsThatAskAndWhenTheWaitFits) {
  const struct {
    const char* what;
    long status;
    std::vector<std::pair<std::string, std::string>> headers;
    int retries_done;
    milliseconds left;
    std::optional<milliseconds> wait;
  } cases[] = {
      {"429 with seconds", 429, {{"Retry-After", "1"}}, 0, 120s, 1s},
      {"503 with a date", 503, {{"Retry-After", "Fri, 15 Jan 2027 08:00:05 GMT"}}, 1, 120s, 5s},
      {"a third retry", 429, {{"Retry-After", "1"}}, 2, 120s, std::nullopt},
      {"longer than the time left", 503, {{"Retry-After", "121"}}, 0, 120s, std::nullopt},
      {"just fits", 503, {{"Retry-After", "120"}}, 0, 120s, 120s},
      {"unreadable", 429, {{"Retry-After", "soon"}}, 0, 120s, std::nullopt},
      {"500 asks in vain", 500, {{"Retry-After", "1"}}, 0, 120s, std::nullopt},
      {"403 asks in vain", 403, {{"Retry-After", "1"}}, 0, 120s, std::nullopt},
      {"success", 200, {{"Retry-After", "1"}}, 0, 120s, std::nullopt},
      {"success with the limit used up", 200, used_up_for(30s), 0, 120s, std::nullopt},
      {"403 with the limit used up", 403, used_up_for(30s), 0, 120s, 31s},
      {"429 with the limit used up", 429, used_up_for(30s), 1, 120s, 31s},
      {"the limit used up once more", 403, used_up_for(30s), 2, 120s, std::nullopt},
      {"a reset already past", 403, used_up_for(-30s), 0, 120s, 0s},
      {"404 with the limit used up", 404, used_up_for(30s), 0, 120s, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument is the host named in a RateLimited message. At the bounds, 120 s asked
    // with 120 s left fits and 121 s does not, a reset 30 s on gives a 31 s wait, and a past reset
    // gives 0 s.
    EXPECT_EQ(
        retry_wait(c.status, answer_headers(c.headers), c.retries_done, ANSWERED_AT, c.left, "h"),
        c.wait);
  }
}

TEST(RetryRule, LimitUsedUpBeyondTheTimeLeftFailsAtOnce) {
  for (const long status : {403L, 429L}) {
    SCOPED_TRACE(status);
    try {
      // A reset 3600 s on exceeds the 120 s left, so this raises RateLimited rather than returning
      // no wait.
      retry_wait(
          status, answer_headers(used_up_for(3600s)), 0, ANSWERED_AT, 120s, "api.github.com");
      ADD_FAILURE() << "no failure raised";
    } catch (const RateLimited& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "the rate limit of api.github.com is used up until 09:00 UTC");
    }
  }
}

} // namespace
} // namespace plovrin::net
