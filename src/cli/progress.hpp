#pragma once

#include <system/terminal.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::cli {

// How the accounts' progress is shown: not at all (not a terminal, or
// --quiet), as one plain line per finished account (a terminal that takes no
// cursor movement), or as status lines redrawn in place.
enum class ProgressStyle { none, plain, live };

// One status line per account, redrawn in place as the accounts' threads
// report: name, service, requests done, then done or failed with the elapsed
// time. Each line is cut to the terminal's width, so each takes one row; when
// the lines would not fit on the screen, one line counts the accounts done.
class Progress {
public:
  struct Line {
    std::string name;
    std::string service;
  };

  Progress(
      std::ostream& terminal,
      ProgressStyle style,
      const std::vector<Line>& lines,
      std::function<std::chrono::steady_clock::time_point()> stopwatch,
      std::function<system::TerminalSize()> size = [] { return system::TerminalSize{}; });

  // Draws the lines for the first time; the constructor draws nothing, so
  // that whatever must erase them can learn of them first.
  void start();
  void request_done(std::size_t index);
  void finished(std::size_t index, bool failed);
  // A line that stays, such as a sign-in's instructions: written above the
  // status lines, which are drawn again below it. Written in every style.
  void note(std::string_view line);
  // Runs `write`, which prints something that stays elsewhere on the screen
  // (a finished report on standard output), with the status lines cleared
  // away, and draws them again below it.
  void above(const std::function<void()>& write);
  // Removes the status lines, leaving the cursor where the first one was;
  // nothing is drawn after it.
  void erase();

private:
  enum class State { Running, Done, Failed };
  struct Status {
    Line line;
    std::size_t requests = 0;
    State state = State::Running;
    std::chrono::steady_clock::duration elapsed{};
  };

  std::string text(const Status& status) const;
  std::string summary() const;
  std::string erasing() const;
  // Erases the lines drawn, writes `above` and draws them again below it.
  void draw(std::string_view above = {});

  std::ostream& terminal_;
  ProgressStyle style_;
  std::function<std::chrono::steady_clock::time_point()> stopwatch_;
  std::function<system::TerminalSize()> size_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::vector<Status> statuses_;
  // The rows the status lines take now.
  std::size_t drawn_rows_ = 0;
  bool erased_ = false;
};

} // namespace plovrin::cli
