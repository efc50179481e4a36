#include <cli/progress.hpp>
#include <util/columns.hpp>
#include <util/terminal_text.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>

namespace plovrin::cli {

namespace {

// Moves the cursor up over `count` rows; nothing for none, as a count of 0
// moves one row on most terminals.
std::string cursor_up(std::size_t count) {
  return count == 0 ? "" : "\033[" + std::to_string(count) + "A";
}

// From the start of the row to the end of the screen.
constexpr std::string_view CLEAR_BELOW = "\r\033[J";

} // namespace

Progress::Progress(std::ostream& terminal,
                   ProgressStyle style,
                   const std::vector<Line>& lines,
                   std::function<std::chrono::steady_clock::time_point()> stopwatch,
                   std::function<system::TerminalSize()> size)
    : terminal_(terminal), style_(style), stopwatch_(std::move(stopwatch)), size_(std::move(size)),
      start_(stopwatch_()) {
  for (const Line& line : lines) {
    // Names come from the config file.
    statuses_.push_back(
        Status{Line{util::message_line(line.name), util::message_line(line.service)}});
  }
}

void Progress::start() {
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
  if (style_ == ProgressStyle::plain && !erased_) {
    terminal_ << util::cut_to_columns(text(status), size_().columns) << '\n' << std::flush;
  }
  draw();
}

void Progress::note(std::string_view line) {
  std::lock_guard lock(mutex_);
  std::string kept = util::terminal_text(line) + "\n";
  if (style_ != ProgressStyle::live || erased_) {
    terminal_ << kept << std::flush;
    return;
  }
  draw(kept);
}

void Progress::above(const std::function<void()>& write) {
  std::lock_guard lock(mutex_);
  if (style_ == ProgressStyle::live && !erased_) {
    terminal_ << erasing() << std::flush;
    drawn_rows_ = 0;
  }
  write();
  draw();
}

void Progress::erase() {
  std::lock_guard lock(mutex_);
  if (style_ == ProgressStyle::live && !erased_) {
    terminal_ << erasing() << std::flush;
  }
  drawn_rows_ = 0;
  erased_ = true;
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

std::string Progress::summary() const {
  const auto ended = [](State wanted) {
    return [wanted](const Status& status) { return status.state == wanted; };
  };
  const auto done = std::count_if(statuses_.begin(), statuses_.end(), ended(State::Done));
  const auto failed = std::count_if(statuses_.begin(), statuses_.end(), ended(State::Failed));
  std::string text =
      std::to_string(done + failed) + " of " + std::to_string(statuses_.size()) + " accounts done";
  return failed == 0 ? text : text + ", " + std::to_string(failed) + " failed";
}

std::string Progress::erasing() const { return cursor_up(drawn_rows_) + std::string(CLEAR_BELOW); }

void Progress::draw(std::string_view above) {
  if (style_ != ProgressStyle::live || erased_ || statuses_.empty()) {
    return;
  }
  std::string frame = erasing();
  frame += above;
  const system::TerminalSize size = size_();
  // The last column stays free: a line that fills it leaves some terminals
  // waiting to wrap.
  const std::size_t width = std::max<std::size_t>(size.columns, 2) - 1;
  // The cursor's row stays below the lines: had they to scroll, the rows
  // above the screen could not be reached to redraw them.
  if (statuses_.size() < size.rows) {
    for (const Status& status : statuses_) {
      frame += util::cut_to_columns(text(status), width) + "\n";
    }
    drawn_rows_ = statuses_.size();
  } else {
    frame += util::cut_to_columns(summary(), width) + "\n";
    drawn_rows_ = 1;
  }
  terminal_ << frame << std::flush;
}

} // namespace plovrin::cli
