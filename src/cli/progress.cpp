#include <cli/progress.hpp>

#include <array>
#include <cstdio>
#include <ostream>

namespace plovrin::cli {

namespace {

// Moves the cursor up over `count` lines.
std::string cursor_up(std::size_t count) { return "\033[" + std::to_string(count) + "A"; }

} // namespace

Progress::Progress(std::ostream& terminal,
                   bool enabled,
                   std::vector<Line> lines,
                   std::function<std::chrono::steady_clock::time_point()> stopwatch)
    : terminal_(terminal), enabled_(enabled), stopwatch_(std::move(stopwatch)),
      start_(stopwatch_()) {
  for (auto& line : lines) {
    statuses_.push_back(Status{std::move(line)});
  }
  std::lock_guard lock(mutex_);
  draw();
}

void Progress::request_done(std::size_t index) {
  std::lock_guard lock(mutex_);
  ++statuses_.at(index).requests;
  draw();
}

void Progress::finished(std::size_t index, bool failed) {
  std::lock_guard lock(mutex_);
  Status& status = statuses_.at(index);
  status.state = failed ? State::Failed : State::Done;
  status.elapsed = stopwatch_() - start_;
  draw();
}

void Progress::erase() {
  std::lock_guard lock(mutex_);
  if (enabled_ && drawn_) {
    terminal_ << cursor_up(statuses_.size()) << "\r\033[J" << std::flush;
    drawn_ = false;
  }
}

std::string Progress::text(const Status& status) const {
  std::string text = status.line.name + " (" + status.line.service +
                     "): " + std::to_string(status.requests) +
                     (status.requests == 1 ? " request" : " requests");
  if (status.state == State::Running) {
    return text + "…";
  }
  std::array<char, 32> seconds{};
  std::snprintf(seconds.data(),
                seconds.size(),
                "%.1f s",
                std::chrono::duration<double>(status.elapsed).count());
  return text + (status.state == State::Done ? ", done in " : ", failed after ") + seconds.data();
}

void Progress::draw() {
  if (!enabled_ || statuses_.empty()) {
    return;
  }
  std::string frame = drawn_ ? cursor_up(statuses_.size()) : "";
  for (const Status& status : statuses_) {
    frame += "\r\033[K" + text(status) + "\n";
  }
  terminal_ << frame << std::flush;
  drawn_ = true;
}

} // namespace plovrin::cli
