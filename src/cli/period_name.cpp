#include <cli/period_name.hpp>

namespace plovrin::cli {

namespace {

using namespace std::chrono;

DateTime at(sys_days day) { return DateTime{day}; }

Window months_from(year_month first, int count) {
  return Window{at(sys_days{first / 1}), at(sys_days{(first + months{count}) / 1})};
}

} // namespace

std::optional<Window> named_period_window(const std::string& name, system_clock::time_point now) {
  const sys_days today = floor<days>(now);
  const year_month_day date{today};
  const year_month month{date.year(), date.month()};
  const sys_days monday = today - (weekday{today} - Monday);
  const year_month quarter{date.year(),
                           std::chrono::month{(unsigned{date.month()} - 1) / 3 * 3 + 1}};
  if (name == "today") {
    return Window{at(today), at(today + days{1})};
  }
  if (name == "yesterday") {
    return Window{at(today - days{1}), at(today)};
  }
  if (name == "this-week") {
    return Window{at(monday), at(monday + weeks{1})};
  }
  if (name == "last-week") {
    return Window{at(monday - weeks{1}), at(monday)};
  }
  if (name == "this-month") {
    return months_from(month, 1);
  }
  if (name == "last-month") {
    return months_from(month - months{1}, 1);
  }
  if (name == "this-quarter") {
    return months_from(quarter, 3);
  }
  if (name == "last-quarter") {
    return months_from(quarter - months{3}, 3);
  }
  if (name == "this-year") {
    return months_from(year_month{date.year(), January}, 12);
  }
  if (name == "last-year") {
    return months_from(year_month{date.year() - years{1}, January}, 12);
  }
  return std::nullopt;
}

} // namespace plovrin::cli
