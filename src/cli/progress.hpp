#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

namespace plovrin::cli {

// One status line per account on a terminal, redrawn in place as the
// accounts' threads report: name, service, requests done, then done or
// failed with the elapsed time. Draws nothing when not `enabled`.
class Progress {
public:
  struct Line {
    std::string name;
    std::string service;
  };

  Progress(std::ostream& terminal,
           bool enabled,
           std::vector<Line> lines,
           std::function<std::chrono::steady_clock::time_point()> stopwatch);

  void request_done(std::size_t index);
  void finished(std::size_t index, bool failed);
  // Removes the status lines, leaving the cursor where the first one was.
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
  void draw();

  std::ostream& terminal_;
  bool enabled_;
  std::function<std::chrono::steady_clock::time_point()> stopwatch_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::vector<Status> statuses_;
  bool drawn_ = false;
};

} // namespace plovrin::cli
