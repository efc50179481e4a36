#pragma once

#include <cli/args.hpp>
#include <model/failure.hpp>
#include <model/window.hpp>

#include <optional>
#include <string>

namespace plovrin::cli {

// The window options do not make a window (exit status 1).
class PeriodError : public Failure {
public:
  explicit PeriodError(const std::string& message) : Failure("PeriodError", message) {}
};

// An ISO date or date-time in UTC ("Z" or an offset converted); nothing for
// an absent or empty value. Raises PeriodError for any other text.
OptionalDateTime _parse_dt(const std::optional<std::string>& value, const std::string& option);

// The window from --since and --until, or the last week when neither is set.
Window resolve_period(const Options& options);

} // namespace plovrin::cli
