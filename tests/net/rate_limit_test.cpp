/*
 * Tests used_up_limit, which reads rate-limit headers into a UsedUpLimit, and the message
 * RateLimited builds from one. A limit counts as used up only when remaining is 0 and a readable,
 * non-negative reset in epoch seconds comes from the same header family. Header names match
 * regardless of case, and the resource header, where given, names the limit.
 */
#include <net/rate_limit.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plovrin::net {
namespace {

using std::chrono::seconds;

Headers limit_headers(const std::vector<std::pair<std::string, std::string>>& items) {
  Headers headers;
  for (const auto& [name, value] : items) {
    headers.add(name, value);
  }
  return headers;
}

// 2026-12-18 14:04:10 UTC.
const WallClock::time_point AFTERNOON =
    std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 18) +
    std::chrono::hours(14) + std::chrono::minutes(4) + seconds(10);
// Whole seconds since the epoch, so reset headers can be written as AFTERNOON_EPOCH plus an
// offset.
const long long AFTERNOON_EPOCH = std::chrono::floor<seconds>(AFTERNOON.time_since_epoch()).count();

TEST(RateLimit, UsedUpWhenNothingRemainsAndTheResetIsGiven) {
  const std::string reset = std::to_string(AFTERNOON_EPOCH + 50);
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> name; // nothing: not used up
  } cases[] = {
      {"GitHub", {{"X-RateLimit-Remaining", "0"}, {"X-RateLimit-Reset", reset}}, ""},
      {"GitHub, named",
       {{"x-ratelimit-remaining", "0"},
        {"x-ratelimit-reset", reset},
        {"x-ratelimit-resource", "search"}},
       "search"},
      {"GitLab", {{"RateLimit-Remaining", "0"}, {"RateLimit-Reset", reset}}, ""},
      {"some left", {{"x-ratelimit-remaining", "3"}, {"x-ratelimit-reset", reset}}, std::nullopt},
      {"no reset", {{"x-ratelimit-remaining", "0"}}, std::nullopt},
      {"unreadable reset",
       {{"x-ratelimit-remaining", "0"}, {"x-ratelimit-reset", "soon"}},
       std::nullopt},
      {"negative reset",
       {{"x-ratelimit-remaining", "0"}, {"x-ratelimit-reset", "-5"}},
       std::nullopt},
      {"mixed families",
       {{"x-ratelimit-remaining", "0"}, {"RateLimit-Reset", reset}},
       std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto limit = used_up_limit(limit_headers(c.headers));
    // Asserted first, so *c.name is read only when a limit was expected.
    ASSERT_EQ(limit.has_value(), c.name.has_value());
    if (limit) {
      EXPECT_EQ(limit->name, *c.name);
      EXPECT_EQ(limit->reset, WallClock::time_point(seconds(AFTERNOON_EPOCH + 50)));
    }
  }
}

TEST(RateLimit, RefusalNamesTheLimitTheHostAndTheResetInUtc) {
  // Turns an offset into a wall time after AFTERNOON, in whole seconds.
  const auto at = [](seconds after) {
    return WallClock::time_point(seconds(AFTERNOON_EPOCH) + after);
  };
  const struct {
    UsedUpLimit limit;
    std::string message;
  } cases[] = {
      // Rounded up: never earlier than the reset.
      {{"search", at(seconds(20))},
       "the search rate limit of api.github.com is used up until "
       "14:05 UTC"},
      {{"", at(seconds(50))}, "the rate limit of api.github.com is used up until 14:05 UTC"},
      {{"", at(seconds(51))}, "the rate limit of api.github.com is used up until 14:06 UTC"},
      {{"core", at(std::chrono::hours(10))},
       "the core rate limit of api.github.com is used up until 2026-12-19 00:05 UTC"},
      // A name that is not a plain word is left out.
      {{"a b\n", at(seconds(50))}, "the rate limit of api.github.com is used up until 14:05 UTC"},
  };
  for (const auto& c : cases) {
    // The message rounds the reset up to the minute from AFTERNOON at 14:04:10. 20 s on is
    // 14:04:30 and reads 14:05, 50 s on is exactly 14:05, 51 s on reads 14:06, and ten hours on
    // passes midnight and carries the date.
    const RateLimited failure("api.github.com", c.limit, AFTERNOON);
    EXPECT_EQ(failure.kind(), "RateLimited");
    EXPECT_EQ(std::string(failure.what()), c.message);
  }
}

} // namespace
} // namespace plovrin::net
