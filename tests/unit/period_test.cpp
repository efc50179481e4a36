/*
 * Tests resolve_period: --since and --until texts with dates, optional times, fractions and
 * offsets become UTC, and with none or empty ones the window is eight days long and starts at a
 * midnight.
 */
#include <cli/period.hpp>

#include <gtest/gtest.h>

namespace plovrin::cli {
namespace {

// Options with only the period fields set; the rest keep their defaults.
Options window_options(std::optional<std::string> since, std::optional<std::string> until) {
  Options options;
  options.since = std::move(since);
  options.until = std::move(until);
  return options;
}

TEST(ResolvePeriod, ParsesAndConvertsToUtc) {
  // A date alone means midnight UTC; midnight at +02:00 becomes 22:00 the day before; a space may
  // stand for T, seconds may be left out, and .5 s becomes 500000 microseconds.
  const struct {
    const char* since;
    const char* until;
    DateTime expected_since;
    DateTime expected_until;
  } cases[] = {
      {"2024-01-01", "2024-01-08", make_datetime(2024, 1, 1), make_datetime(2024, 1, 8)},
      {"2024-01-01T00:00:00+02:00",
       "2024-01-02",
       make_datetime(2023, 12, 31, 22),
       make_datetime(2024, 1, 2)},
      {"2024-01-01", "2024-01-08T12:00", make_datetime(2024, 1, 1), make_datetime(2024, 1, 8, 12)},
      {"2024-01-01 06:00:00.5Z",
       "2024-01-01T07:00Z",
       make_datetime(2024, 1, 1, 6, 0, 0, 500000),
       make_datetime(2024, 1, 1, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.since) + " .. " + c.until);
    const Window window = resolve_period(window_options(c.since, c.until));
    EXPECT_EQ(window.since, c.expected_since);
    EXPECT_EQ(window.until, c.expected_until);
  }
}

TEST(ResolvePeriod, NoOrEmptyOptionsGiveLastWeek) {
  const Window expected = last_week_window();
  for (const auto& options : {window_options(std::nullopt, std::nullopt),
                              window_options("", ""),
                              window_options("", std::nullopt)}) {
    const Window window = resolve_period(options);
    // The clock may pass midnight between the two calls.
    EXPECT_TRUE(window.since == expected.since ||
                window.since == expected.since + std::chrono::days{1});
    EXPECT_EQ(window.until - window.since, std::chrono::days{8});
    EXPECT_EQ(window.since, start_of_day(window.since));
  }
}

} // namespace
} // namespace plovrin::cli
