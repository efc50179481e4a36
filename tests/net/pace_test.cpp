#include <net/pace.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace plovrin::net {
namespace {

using namespace std::chrono_literals;

TEST(Pace, NothingWaitsBelowTheLimitThenEachStartWaitsForTheOneCountBack) {
  const Pace::TimePoint zero{};
  Pace pace(3, 60s);
  // Asked at these moments, in order.
  const struct {
    Pace::TimePoint asked;
    Pace::TimePoint start;
  } steps[] = {
      {zero, zero},
      {zero + 1s, zero + 1s},
      {zero + 2s, zero + 2s},
      // The fourth within a minute of the first waits until that one is a minute old.
      {zero + 3s, zero + 60s},
      // Reserved ahead: the fifth follows the second, not the moment asked.
      {zero + 3s, zero + 61s},
      // Asked late enough, nothing to wait for until the count is reached again.
      {zero + 200s, zero + 200s},
      {zero + 200s, zero + 200s},
      {zero + 200s, zero + 200s},
      {zero + 200s, zero + 260s},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(pace.reserve(step.asked), step.start);
  }
}

TEST(Pace, NeverMoreThanTheCountInAnyStretchOfThePeriod) {
  Pace pace(400, 60s);
  std::vector<Pace::TimePoint> starts;
  Pace::TimePoint now{};
  for (int request = 0; request < 1500; ++request) {
    now += 5ms;
    const Pace::TimePoint start = pace.reserve(now);
    ASSERT_GE(start, now);
    starts.push_back(start);
    now = start;
  }
  for (std::size_t first = 0; first + 400 < starts.size(); ++first) {
    ASSERT_GE(starts[first + 400] - starts[first], 60s) << first;
  }
  // Paced, not stalled: 1500 starts fit in under four minutes.
  EXPECT_LT(starts.back() - starts.front(), 4min);
}

} // namespace
} // namespace plovrin::net
