#include <net/deadline.hpp>

#include <utility>

namespace plovrin::net {

namespace {

thread_local const Deadline* deadline_of_thread = nullptr;

} // namespace

Deadline::Deadline(std::chrono::seconds budget, SteadyClock clock)
    : budget_(budget), clock_(std::move(clock)), at_(clock_() + budget) {}

std::chrono::milliseconds Deadline::left() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at_ - clock_());
}

ScopedDeadline::ScopedDeadline(const Deadline& deadline)
    : previous_(std::exchange(deadline_of_thread, &deadline)) {}

ScopedDeadline::~ScopedDeadline() { deadline_of_thread = previous_; }

const Deadline* current_deadline() { return deadline_of_thread; }

} // namespace plovrin::net
