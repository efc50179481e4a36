#pragma once

#include <chrono>
#include <functional>

namespace plovrin::net {

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

// The moment, `budget` after it was set on `clock`, by which the requests of
// one account must be over.
class Deadline {
public:
  Deadline(std::chrono::seconds budget, SteadyClock clock);

  std::chrono::seconds budget() const noexcept { return budget_; }
  // What is left of the budget; zero or less once it has run out.
  std::chrono::milliseconds left() const;
  bool passed() const { return left().count() <= 0; }

private:
  std::chrono::seconds budget_;
  SteadyClock clock_;
  std::chrono::steady_clock::time_point at_;
};

// Makes the clients of the calling thread end every transfer at `deadline`,
// and refuse to start one after it, while this object lives. Accounts run one
// per thread, so each keeps its own without the sources knowing.
class ScopedDeadline {
public:
  explicit ScopedDeadline(const Deadline& deadline);
  ~ScopedDeadline();
  ScopedDeadline(const ScopedDeadline&) = delete;
  ScopedDeadline& operator=(const ScopedDeadline&) = delete;
  ScopedDeadline(ScopedDeadline&&) = delete;
  ScopedDeadline& operator=(ScopedDeadline&&) = delete;

private:
  const Deadline* previous_;
};

// The calling thread's deadline; nothing when none is set.
const Deadline* current_deadline();

} // namespace plovrin::net
