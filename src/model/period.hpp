#pragma once

#include <model/failure.hpp>
#include <model/window.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace plovrin {

// The window options do not make a window (exit status 1).
class PeriodError : public Failure {
public:
  explicit PeriodError(const std::string& message) : Failure("PeriodError", message) {}
};

// The window as asked for: --since and --until, or --period, each absent,
// empty or a text.
struct PeriodOptions {
  std::optional<std::string> since;
  std::optional<std::string> until;
  std::optional<std::string> period = std::nullopt;
};

// An ISO date or date-time in UTC ("Z" or an offset converted); nothing for
// an absent or empty value. Raises PeriodError, naming `option`, for any other
// text.
OptionalDateTime parse_window_bound(const std::optional<std::string>& value,
                                    const std::string& option);

// The seven days before the UTC day of `now`, plus that whole day.
Window last_week_window(std::chrono::system_clock::time_point now);

// The window from --since and --until, or from --period (see
// read_named_period), or the last week before `now` when none is set. Raises
// PeriodError for options that make no window.
Window resolve_period(const PeriodOptions& options, std::chrono::system_clock::time_point now);

} // namespace plovrin
