#include <cli/period.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/text.hpp>

namespace plovrin::cli {

OptionalDateTime _parse_dt(const std::optional<std::string>& value, const std::string& option) {
  if (!value || value->empty()) {
    return std::nullopt;
  }
  if (auto parsed = sources::parse_timestamp(*value)) {
    return parsed;
  }
  throw PeriodError(option + " must be an ISO date or date-time, not " + sources::quoted(*value) +
                    ".");
}

Window resolve_period(const Options& options) {
  const bool given =
      (options.since && !options.since->empty()) || (options.until && !options.until->empty());
  if (!given) {
    return last_week_window();
  }
  const OptionalDateTime since = _parse_dt(options.since, "--since");
  const OptionalDateTime until = _parse_dt(options.until, "--until");
  if (!since || !until) {
    throw PeriodError("--since and --until must be provided together as ISO dates.");
  }
  if (*since >= *until) {
    throw PeriodError("--since must be earlier than --until.");
  }
  return Window{*since, *until};
}

} // namespace plovrin::cli
