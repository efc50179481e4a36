#include <cli/progress.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace plovrin::cli {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

struct FakeStopwatch {
  std::chrono::steady_clock::time_point now{};
  std::function<std::chrono::steady_clock::time_point()> read() {
    return [this] { return now; };
  }
};

TEST(Progress, LinesCountRequestsAndEndWithTheElapsedTime) {
  std::ostringstream terminal;
  FakeStopwatch stopwatch;
  Progress progress(terminal, true, {{"github", "github"}, {"salsa", "gitlab"}}, stopwatch.read());
  EXPECT_EQ(terminal.str(),
            "\r\033[Kgithub (github): 0 requests…\n\r\033[Ksalsa (gitlab): 0 requests…\n");

  terminal.str("");
  progress.request_done(1);
  EXPECT_EQ(terminal.str(),
            "\033[2A\r\033[Kgithub (github): 0 requests…\n\r\033[Ksalsa (gitlab): 1 request…\n");

  terminal.str("");
  progress.erase();
  EXPECT_EQ(terminal.str(), "\033[2A\r\033[J");
}

TEST(Progress, FinishedLinesSayHowTheAccountEnded) {
  std::ostringstream terminal;
  FakeStopwatch stopwatch;
  Progress progress(terminal, true, {{"a", "bts"}, {"b", "launchpad"}}, stopwatch.read());
  stopwatch.now += 1500ms;
  progress.finished(0, false);
  stopwatch.now += 1000ms;
  progress.request_done(1);
  terminal.str("");
  progress.finished(1, true);
  EXPECT_EQ(terminal.str(),
            "\033[2A\r\033[Ka (bts): 0 requests, done in 1.5 s\n"
            "\r\033[Kb (launchpad): 1 request, failed after 2.5 s\n");
}

TEST(Progress, DrawsNothingWhenDisabled) {
  std::ostringstream terminal;
  FakeStopwatch stopwatch;
  Progress progress(terminal, false, {{"a", "bts"}}, stopwatch.read());
  progress.request_done(0);
  progress.finished(0, false);
  progress.erase();
  EXPECT_EQ(terminal.str(), "");
}

} // namespace
} // namespace plovrin::cli
