#include <cli/progress.hpp>
#include <cli/signal_stop.hpp>
#include <process/process.hpp>

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace plovrin::cli {

namespace {

sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

} // namespace

struct SignalStop::Watch {
  sigset_t previous_mask{};
  std::mutex mutex;
  Progress* progress = nullptr;
  bool leaving = false;
  std::thread thread;

  void wait() {
    const sigset_t signals = stop_signals();
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    // Held to the end: the progress cannot go while it is erased.
    const std::lock_guard lock(mutex);
    if (leaving) {
      return;
    }
    if (progress != nullptr) {
      progress->erase();
    }
    process::end_running_programs();
    std::_Exit(128 + signal);
  }
};

SignalStop::SignalStop() : watch_(std::make_unique<Watch>()) {
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_BLOCK, &signals, &watch_->previous_mask);
  watch_->thread = std::thread([watch = watch_.get()] { watch->wait(); });
}

SignalStop::~SignalStop() {
  {
    const std::lock_guard lock(watch_->mutex);
    watch_->leaving = true;
  }
  // Wakes the watcher alone, which now only returns.
  pthread_kill(watch_->thread.native_handle(), SIGINT);
  watch_->thread.join();
  pthread_sigmask(SIG_SETMASK, &watch_->previous_mask, nullptr);
}

void SignalStop::show(Progress* progress) {
  const std::lock_guard lock(watch_->mutex);
  watch_->progress = progress;
}

ShownProgress::ShownProgress(std::function<void(Progress*)> show, Progress& progress)
    : show_(std::move(show)) {
  if (show_) {
    show_(&progress);
  }
}

ShownProgress::~ShownProgress() {
  if (show_) {
    show_(nullptr);
  }
}

} // namespace plovrin::cli
