// Service timestamps and the command-line dates: a timestamp that parses
// prints back (iso_text, date_text) into text that parses to the same
// instant; a window bound is that timestamp or a PeriodError; a named period
// is one whole calendar unit or a PeriodError; the window options give a
// non-empty window or a PeriodError, nothing else.
#include <fuzz/check.hpp>
#include <model/datetime.hpp>
#include <model/named_period.hpp>
#include <model/period.hpp>
#include <model/timestamps.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace plovrin;
using namespace std::chrono;
using plovrin::fuzz::require;

// A leap day, a year's last second and the clock's epoch: enough to move
// every named period across month and year ends.
const std::array<system_clock::time_point, 3> NOWS{
    system_clock::time_point{sys_days{2024y / February / 29} + hours{12}},
    system_clock::time_point{sys_days{2020y / December / 31} + hours{23} + minutes{59}},
    system_clock::time_point{},
};

bool is_midnight(DateTime instant) { return start_of_day(instant) == instant; }

void check_timestamp(const std::string& text) {
  const OptionalDateTime parsed = parse_timestamp(text);
  if (parsed) {
    require(parse_timestamp(iso_text(*parsed)) == parsed, "iso_text parses back to the instant");
    require(parse_timestamp(iso_text(*parsed) + "Z") == parsed, "so does iso_text with Z");
    require(parse_timestamp(date_text(*parsed)) == start_of_day(*parsed),
            "date_text parses back to the instant's day");
  }
  try {
    require(parse_window_bound(text, "--since", TimeZone()) == parsed,
            "a window bound is the timestamp the text holds");
  } catch (const PeriodError&) {
    require(!parsed && !text.empty(), "only a text that is no timestamp is refused");
  }
}

void check_named_period(const std::string& text) {
  NamedPeriod period;
  try {
    period = read_named_period(text);
  } catch (const PeriodError&) {
    return;
  }
  for (const auto now : NOWS) {
    const Window window = period_window(period, now, TimeZone());
    require(window.since < window.until, "a named period is not empty");
    require(is_midnight(window.since) && is_midnight(window.until),
            "a named period is made of whole days");
    require(window.until - window.since <= days{366}, "a named period is at most a year");
    if (period.first_day) {
      const Window other = period_window(period, NOWS.front(), TimeZone());
      require(window.since == other.since && window.until == other.until,
              "a written period does not depend on the day it is read");
      if (period.unit == CalendarUnit::year || period.unit == CalendarUnit::month) {
        require(date_text(window.since).starts_with(text),
                "a year or month starts on its own first day");
      }
    }
  }
}

// Up to three lines: --since, --until and --period; a missing line is an
// absent option.
PeriodOptions options_from(std::string_view input) {
  std::array<std::optional<std::string>, 3> values;
  std::optional<std::string_view> rest = input;
  for (auto& value : values) {
    if (!rest) {
      break;
    }
    const auto end = rest->find('\n');
    value = std::string(rest->substr(0, end));
    rest = end == std::string_view::npos ? std::nullopt
                                         : std::optional<std::string_view>(rest->substr(end + 1));
  }
  return PeriodOptions{values[0], values[1], values[2]};
}

void check_resolve(std::string_view input) {
  const PeriodOptions options = options_from(input);
  for (const auto now : NOWS) {
    try {
      const Window window = settle_window(options, std::nullopt, now, TimeZone());
      require(window.since < window.until, "a resolved window is not empty");
    } catch (const PeriodError&) {
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_timestamp(text);
  check_named_period(text);
  check_resolve(text);
  return 0;
}
