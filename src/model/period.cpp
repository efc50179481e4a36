#include <model/named_period.hpp>
#include <model/period.hpp>
#include <model/timestamps.hpp>
#include <util/text.hpp>

namespace plovrin {

using namespace std::chrono;

OptionalDateTime parse_window_bound(const std::optional<std::string>& value,
                                    const std::string& option,
                                    const TimeZone& zone) {
  if (!value || value->empty()) {
    return std::nullopt;
  }
  if (const std::optional<WrittenTime> written = read_timestamp(*value)) {
    const DateTime instant = written->offset_minutes
                                 ? written->wall - minutes{*written->offset_minutes}
                                 : zone.instant_of(written->wall);
    if (OptionalDateTime parsed = within_calendar(instant)) {
      return parsed;
    }
  }
  throw PeriodError(option + " must be an ISO date or date-time, not " + util::quoted(*value) +
                    ": use YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS][±HH:MM].");
}

namespace {

bool given(const std::optional<std::string>& value) { return value && !value->empty(); }

} // namespace

std::optional<std::string> lone_bound_problem(const PeriodOptions& asked) {
  if (given(asked.since) == given(asked.until)) {
    return std::nullopt;
  }
  return "--since and --until must be given together: a window needs both its start and its end "
         "(or use --period).";
}

Window last_week_window(system_clock::time_point now, const TimeZone& zone) {
  const DateTime today = start_of_day(zone.wall_time(floor<microseconds>(now)));
  return Window{zone.instant_of(today - days{7}), zone.instant_of(today + days{1}), zone};
}

Window settle_window(const PeriodOptions& asked,
                     const std::optional<NamedPeriod>& default_period,
                     system_clock::time_point now,
                     const TimeZone& zone) {
  const bool bounds_given = given(asked.since) || given(asked.until);
  if (asked.period) {
    if (bounds_given) {
      throw PeriodError("--period cannot be combined with --since or --until.");
    }
    return period_window(asked.named ? *asked.named : read_named_period(*asked.period), now, zone);
  }
  // Bounds on the command line, even empty ones, set the config's period aside.
  if (default_period && !asked.since && !asked.until) {
    return period_window(*default_period, now, zone);
  }
  if (!bounds_given) {
    return last_week_window(now, zone);
  }
  if (const auto problem = lone_bound_problem(asked)) {
    throw PeriodError(*problem);
  }
  const OptionalDateTime since = parse_window_bound(asked.since, "--since", zone);
  const OptionalDateTime until = parse_window_bound(asked.until, "--until", zone);
  if (*since >= *until) {
    throw PeriodError("--since must be earlier than --until.");
  }
  return Window{*since, *until, zone};
}

} // namespace plovrin
