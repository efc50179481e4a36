#pragma once

#include <functional>
#include <memory>

namespace plovrin::cli {

class Progress;

// Ends the run on SIGINT or SIGTERM as a shell expects: the progress lines
// erased, the process group of every helper program ended, and the exit
// status 128 + the signal's number (130, 143). The signals are blocked in the
// thread that makes this object, and so in every thread started after it; a
// thread of its own waits for them, so nothing runs in a signal handler.
class SignalStop {
public:
  SignalStop();
  ~SignalStop();
  SignalStop(const SignalStop&) = delete;
  SignalStop& operator=(const SignalStop&) = delete;
  SignalStop(SignalStop&&) = delete;
  SignalStop& operator=(SignalStop&&) = delete;

  // The progress lines a signal erases first; nullptr once they are gone.
  void show(Progress* progress);

private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

// Tells `show` (when set) of `progress` while this object lives, and that it
// is gone after.
class ShownProgress {
public:
  ShownProgress(std::function<void(Progress*)> show, Progress& progress);
  ~ShownProgress();
  ShownProgress(const ShownProgress&) = delete;
  ShownProgress& operator=(const ShownProgress&) = delete;
  ShownProgress(ShownProgress&&) = delete;
  ShownProgress& operator=(ShownProgress&&) = delete;

private:
  std::function<void(Progress*)> show_;
};

} // namespace plovrin::cli
