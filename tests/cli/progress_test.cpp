/*
 * Unit tests of Progress, which shows one status line per account on a stream and is handed a fake
 * clock and a fake terminal size as functions, so each test sets time and shape between calls.
 * Calls run start() first, then request_done(), finished() and note() by account index, and
 * erase() last. Live style redraws every line after moving the cursor back up and clearing to the
 * end of the screen. Plain style writes only notes and finished lines, and `none` writes only
 * notes. Tests compare either the exact bytes written or what a testing::Screen shows after
 * replaying them: its visible rows, wrapped rows and scrollback.
 */
#include <cli/progress.hpp>
#include <support/screen.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace plovrin::cli {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// read() returns a closure over `this`, so Progress sees every later change to `now`. The
// stopwatch must outlive the Progress that holds the closure.
struct FakeStopwatch {
  std::chrono::steady_clock::time_point now{};
  std::function<std::chrono::steady_clock::time_point()> read() {
    return [this] { return now; };
  }
};

// A terminal whose size the test changes between redraws.
struct FakeTerminal {
  // Everything Progress writes; tests clear it with str("") to check one call's output alone.
  std::ostringstream bytes;
  system::TerminalSize size{80, 24};
  // Like the stopwatch, this hands out a closure over `this`, so resizing between calls takes
  // effect at the next redraw.
  std::function<system::TerminalSize()> read() {
    return [this] { return size; };
  }
  // What the screen shows, fed everything written so far.
  testing::Screen screen() const {
    testing::Screen screen(size.columns, size.rows);
    screen.feed(bytes.str());
    return screen;
  }
};

// accounts(3) gives account-0, account-1 and account-2, all of type "bts".
std::vector<Progress::Line> accounts(std::size_t count) {
  std::vector<Progress::Line> lines;
  for (std::size_t index = 0; index < count; ++index) {
    lines.push_back({"account-" + std::to_string(index), "bts"});
  }
  return lines;
}

// start() clears from the cursor and writes each line. Each later redraw first moves up by the two
// lines already drawn. The count reads "1 request" in the singular and "0 requests" otherwise.
TEST(Progress, LinesCountRequestsAndEndWithTheElapsedTime) {
  FakeTerminal terminal;
  FakeStopwatch stopwatch;
  Progress progress(terminal.bytes,
                    ProgressStyle::live,
                    {{"github", "github"}, {"salsa", "gitlab"}},
                    stopwatch.read(),
                    terminal.read());
  progress.start();
  EXPECT_EQ(terminal.bytes.str(),
            "\r\033[Jgithub (github): 0 requests…\nsalsa (gitlab): 0 requests…\n");

  terminal.bytes.str("");
  progress.request_done(1);
  EXPECT_EQ(terminal.bytes.str(),
            "\033[2A\r\033[Jgithub (github): 0 requests…\nsalsa (gitlab): 1 request…\n");

  terminal.bytes.str("");
  progress.erase();
  EXPECT_EQ(terminal.bytes.str(), "\033[2A\r\033[J");
  progress.request_done(0); // a thread still at work draws nothing more
  EXPECT_EQ(terminal.bytes.str(), "\033[2A\r\033[J");
}

// Elapsed time is counted from start(), not from the previous finish: account b ends 1000 ms after
// a but reads 2.5 s.
TEST(Progress, FinishedLinesSayHowTheAccountEnded) {
  FakeTerminal terminal;
  FakeStopwatch stopwatch;
  Progress progress(terminal.bytes,
                    ProgressStyle::live,
                    {{"a", "bts"}, {"b", "launchpad"}},
                    stopwatch.read(),
                    terminal.read());
  progress.start();
  stopwatch.now += 1500ms;
  progress.finished(0, false);
  stopwatch.now += 1000ms;
  progress.request_done(1);
  progress.finished(1, true);
  EXPECT_THAT(terminal.screen().shown(),
              ElementsAre("a (bts): 0 requests, done in 1.5 s",
                          "b (launchpad): 1 request, failed after 2.5 s"));
}

// Each case first writes "$" on its own row. Drawing must wrap no row and push nothing into
// scrollback, and erasing must leave only that "$".
TEST(Progress, EachLineFitsOneRowAndErasingLeavesTheScreenAsItWas) {
  struct Case {
    const char* name;
    system::TerminalSize size;
    std::size_t accounts;
    std::string account_name;
  };
  const std::vector<Case> cases{
      {"narrow", {30, 24}, 4, "a-rather-long-account-name-for-thirty-columns"},
      {"wide characters", {20, 24}, 3, "账户账户账户账户账户账户"},
      {"one column", {1, 24}, 2, "x"},
      {"more accounts than rows", {80, 10}, 50, "account"},
      {"as many accounts as rows", {80, 5}, 5, "account"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    FakeTerminal terminal;
    terminal.size = test.size;
    terminal.bytes << "$\n"; // what was there before, one column wide
    FakeStopwatch stopwatch;
    std::vector<Progress::Line> lines(test.accounts, {test.account_name, "gitlab"});
    Progress progress(
        terminal.bytes, ProgressStyle::live, lines, stopwatch.read(), terminal.read());
    progress.start();
    for (std::size_t index = 0; index < test.accounts; ++index) {
      progress.request_done(index);
      // Odd indices fail, so both endings appear in each case.
      progress.finished(index, index % 2 == 1);
    }
    const testing::Screen drawn = terminal.screen();
    EXPECT_EQ(drawn.wraps(), 0u);
    EXPECT_THAT(drawn.scrollback(), ::testing::IsEmpty());
    progress.erase();
    const testing::Screen erased = terminal.screen();
    EXPECT_THAT(erased.shown(), ElementsAre("$"));
  }
}

// With five accounts on a four-row terminal, the lines give way to one summary. Finishing accounts
// 0 and 3, with 3 failed, reads "2 of 5 accounts done, 1 failed".
TEST(Progress, LinesThatDoNotFitBecomeOneCount) {
  FakeTerminal terminal;
  terminal.size = {80, 4};
  FakeStopwatch stopwatch;
  Progress progress(
      terminal.bytes, ProgressStyle::live, accounts(5), stopwatch.read(), terminal.read());
  progress.start();
  progress.finished(0, false);
  progress.finished(3, true);
  EXPECT_THAT(terminal.screen().shown(), ElementsAre("2 of 5 accounts done, 1 failed"));

  // The terminal grows: the lines fit again, and the count is replaced.
  terminal.size = {80, 24};
  // The next redraw reads the new size, so the five separate lines come back. Account 1 now shows
  // its one request.
  progress.request_done(1);
  testing::Screen grown(80, 24);
  grown.feed(terminal.bytes.str());
  EXPECT_EQ(grown.shown().size(), 5u);
  EXPECT_EQ(grown.shown()[1], "account-1 (bts): 1 request…");
}

// Notes are written above the status lines and stay after erase(). The escape byte in "\033[2J" is
// shown as U+FFFD, so the note cannot clear the screen.
TEST(Progress, NotesStayAboveTheLines) {
  FakeTerminal terminal;
  FakeStopwatch stopwatch;
  Progress progress(terminal.bytes,
                    ProgressStyle::live,
                    {{"lp", "launchpad"}},
                    stopwatch.read(),
                    terminal.read());
  progress.start();
  progress.note("To let plovrin read Launchpad, open this address:");
  progress.note("    https://launchpad.example/+authorize-token?oauth_token=T");
  progress.request_done(0);
  progress.note("Authorised.\033[2J");
  progress.finished(0, false);
  progress.erase();
  EXPECT_THAT(terminal.screen().shown(),
              ElementsAre("To let plovrin read Launchpad, open this address:",
                          "    https://launchpad.example/+authorize-token?oauth_token=T",
                          "Authorised.\uFFFD[2J"));
}

// Plain style writes no escapes. Only notes and finished lines appear, in the order of the calls
// rather than by index.
TEST(Progress, PlainTerminalsGetFinishedLinesAndNotesWithoutEscapes) {
  FakeTerminal terminal;
  FakeStopwatch stopwatch;
  Progress progress(
      terminal.bytes, ProgressStyle::plain, accounts(2), stopwatch.read(), terminal.read());
  progress.start();
  progress.request_done(1);
  progress.note("open this address");
  stopwatch.now += 2s;
  progress.finished(1, false);
  progress.finished(0, true);
  progress.erase();
  EXPECT_EQ(terminal.bytes.str(),
            "open this address\n"
            "account-1 (bts): 1 request, done in 2.0 s\n"
            "account-0 (bts): 0 requests, failed after 2.0 s\n");
}

// With style none, start(), request_done(), finished() and erase() write nothing.
TEST(Progress, DrawsNothingButNotesWhenNone) {
  FakeTerminal terminal;
  FakeStopwatch stopwatch;
  Progress progress(
      terminal.bytes, ProgressStyle::none, {{"a", "bts"}}, stopwatch.read(), terminal.read());
  progress.start();
  progress.request_done(0);
  progress.note("open this address");
  progress.finished(0, false);
  progress.erase();
  EXPECT_EQ(terminal.bytes.str(), "open this address\n");
}

// The name's ESC and BEL become U+FFFD and its newline becomes a space. No operating-system
// command sequence reaches the output, and the line stays on one row.
TEST(Progress, NamesFromTheConfigAreCleaned) {
  FakeTerminal terminal;
  FakeStopwatch stopwatch;
  Progress progress(terminal.bytes,
                    ProgressStyle::live,
                    {{"evil\033]0;title\007\nname", "bts"}},
                    stopwatch.read(),
                    terminal.read());
  progress.start();
  EXPECT_THAT(terminal.bytes.str(), Not(HasSubstr("\033]")));
  EXPECT_THAT(terminal.screen().shown(),
              ElementsAre("evil\uFFFD]0;title\uFFFD name (bts): 0 requests…"));
}

} // namespace
} // namespace plovrin::cli
