#include <net/retry_after.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace plovrin::net {
namespace {

using std::chrono::seconds;

// 1994-11-06 08:49:37 UTC, the date every HTTP example uses.
const WallClock::time_point HTTP_EXAMPLE_DATE =
    std::chrono::sys_days(std::chrono::year(1994) / std::chrono::November / 6) +
    std::chrono::hours(8) + std::chrono::minutes(49) + seconds(37);

TEST(RetryAfter, ReadsSecondsAndEveryHttpDateForm) {
  const struct {
    std::string value;
    std::optional<seconds> wait;
  } cases[] = {
      {"0", seconds(0)},
      {"1", seconds(1)},
      {" 120 ", seconds(120)},
      {"Sun, 06 Nov 1994 08:50:37 GMT", seconds(60)},
      {"Sunday, 06-Nov-94 08:50:37 GMT", seconds(60)},
      {"Sun Nov  6 08:50:37 1994", seconds(60)},
      {"Mon, 07 Nov 1994 08:49:37 GMT", seconds(86400)},
      // A date already past asks for no wait at all.
      {"Sun, 06 Nov 1994 08:49:30 GMT", seconds(0)},
      {"Sat, 05 Nov 1994 08:49:37 GMT", seconds(0)},
      // Neither a count of seconds nor a date.
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"+5", std::nullopt},
      {"soon", std::nullopt},
      {"99999999999", std::nullopt},
      {"Sun, 06 Nov 1994 08:50:37 UTC", std::nullopt},
      {"Sun, 31 Feb 1994 08:50:37 GMT", std::nullopt},
      {"Sun, 06 Foo 1994 08:50:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 25:50:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:50 GMT", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(retry_after_wait(c.value, HTTP_EXAMPLE_DATE), c.wait);
  }
}

TEST(RetryAfter, TwoDigitYearIsTheLatestNotFiftyYearsAhead) {
  const WallClock::time_point now =
      std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 18);
  // 2077 would be more than 50 years ahead, so "77" is 1977: long past;
  // 2076 is 50 years ahead exactly, not more.
  EXPECT_EQ(retry_after_wait("Saturday, 18-Dec-77 00:00:00 GMT", now), seconds(0));
  EXPECT_EQ(retry_after_wait("Friday, 18-Dec-76 00:00:00 GMT", now), seconds(1'577'923'200));
  EXPECT_EQ(retry_after_wait("Friday, 18-Dec-26 00:00:10 GMT", now), seconds(10));
}

} // namespace
} // namespace plovrin::net
