#pragma once

#include <model/failure.hpp>
#include <model/named_period.hpp>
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

// A text that names no period; `message` lists the forms that do, or says
// why the one it almost names is none (a week the year lacks).
class UnknownPeriod : public PeriodError {
public:
  explicit UnknownPeriod(const std::string& message) : PeriodError(message) {}
};

// The window as asked for: --since and --until, or --period, each absent,
// empty or a text.
struct PeriodOptions {
  std::optional<std::string> since = std::nullopt;
  std::optional<std::string> until = std::nullopt;
  std::optional<std::string> period = std::nullopt;
  // What a check of the command line has already read from `period`.
  std::optional<NamedPeriod> named = std::nullopt;
};

// An ISO date or date-time: with "Z" or an offset it is that instant, without
// one the time the clocks of `zone` show then; nothing for an absent or empty
// value. Raises PeriodError, naming `option`, for any other text.
OptionalDateTime parse_window_bound(const std::optional<std::string>& value,
                                    const std::string& option,
                                    const TimeZone& zone);

// What keeps the window options from making any window, whatever the day:
// one of --since and --until without the other (an empty one counts as not
// given). Nothing when they are not so.
std::optional<std::string> lone_bound_problem(const PeriodOptions& asked);

// The seven days before the day of `now` in `zone`, plus that whole day.
Window last_week_window(std::chrono::system_clock::time_point now, const TimeZone& zone);

// The window of a run, settled once: the asked --period (see
// read_named_period), else --since and --until, else `default_period` (the
// config file's) when neither is given, else the last week before `now`.
// Days are those of `zone`. Raises PeriodError for options that make no window
// (UnknownPeriod for a period name that names none).
Window settle_window(const PeriodOptions& asked,
                     const std::optional<NamedPeriod>& default_period,
                     std::chrono::system_clock::time_point now,
                     const TimeZone& zone);

} // namespace plovrin
