#include <model/named_period.hpp>
#include <model/period.hpp>
#include <util/text.hpp>

#include <array>
#include <charconv>

namespace plovrin {

using namespace std::chrono;

namespace {

struct Word {
  std::string_view name;
  CalendarUnit unit;
  int offset;
};

constexpr std::array<Word, 10> WORDS = {{
    {"today", CalendarUnit::day, 0},
    {"yesterday", CalendarUnit::day, -1},
    {"this-week", CalendarUnit::week, 0},
    {"last-week", CalendarUnit::week, -1},
    {"this-month", CalendarUnit::month, 0},
    {"last-month", CalendarUnit::month, -1},
    {"this-quarter", CalendarUnit::quarter, 0},
    {"last-quarter", CalendarUnit::quarter, -1},
    {"this-year", CalendarUnit::year, 0},
    {"last-year", CalendarUnit::year, -1},
}};

// The value of `text` when it is nothing but decimal digits.
std::optional<int> number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      text.front() == '-') {
    return std::nullopt;
  }
  return value;
}

// Monday of ISO week 1 of `iso_year`, the week that holds 4 January.
sys_days first_iso_monday(int iso_year) {
  const sys_days fourth{year{iso_year} / January / 4};
  return fourth - (weekday{fourth} - Monday);
}

sys_days start_of_unit(sys_days day, CalendarUnit unit) {
  const year_month_day date{day};
  switch (unit) {
  case CalendarUnit::day:
    return day;
  case CalendarUnit::week:
    return day - (weekday{day} - Monday);
  case CalendarUnit::month:
    return sys_days{date.year() / date.month() / 1};
  case CalendarUnit::quarter:
    return sys_days{date.year() / month{(unsigned{date.month()} - 1) / 3 * 3 + 1} / 1};
  case CalendarUnit::year:
    return sys_days{date.year() / January / 1};
  }
  return day;
}

// `start`, the first day of a unit, moved by `count` whole units.
sys_days shift(sys_days start, CalendarUnit unit, int count) {
  switch (unit) {
  case CalendarUnit::day:
    return start + days{count};
  case CalendarUnit::week:
    return start + weeks{count};
  case CalendarUnit::month:
    return sys_days{year_month_day{start} + months{count}};
  case CalendarUnit::quarter:
    return sys_days{year_month_day{start} + months{3 * count}};
  case CalendarUnit::year:
    return sys_days{year_month_day{start} + years{count}};
  }
  return start;
}

// "2024", "2024-03", "2024-Q1" or "2024-W05" as the unit it names.
std::optional<NamedPeriod> written_period(std::string_view text) {
  const std::optional<int> year_number = number(text.substr(0, 4));
  if (text.size() < 4 || !year_number || *year_number < 1) {
    return std::nullopt;
  }
  const year in_year{*year_number};
  if (text.size() == 4) {
    return NamedPeriod{CalendarUnit::year, sys_days{in_year / January / 1}};
  }
  if (text[4] != '-') {
    return std::nullopt;
  }
  const std::string_view rest = text.substr(5);
  if (rest.size() == 2 && rest.front() != 'Q' && rest.front() != 'W') {
    const std::optional<int> month_number = number(rest);
    if (!month_number || *month_number < 1 || *month_number > 12) {
      return std::nullopt;
    }
    return NamedPeriod{CalendarUnit::month,
                       sys_days{in_year / month{static_cast<unsigned>(*month_number)} / 1}};
  }
  if (rest.size() == 2 && rest.front() == 'Q') {
    const std::optional<int> quarter = number(rest.substr(1));
    if (!quarter || *quarter < 1 || *quarter > 4) {
      return std::nullopt;
    }
    return NamedPeriod{CalendarUnit::quarter,
                       sys_days{in_year / month{static_cast<unsigned>(*quarter * 3 - 2)} / 1}};
  }
  if (rest.size() == 3 && rest.front() == 'W') {
    const std::optional<int> week = number(rest.substr(1));
    const sys_days first = first_iso_monday(*year_number);
    // A year has 52 or 53 ISO weeks: as many as fit before the next year's first.
    const auto weeks_in_year = (first_iso_monday(*year_number + 1) - first).count() / 7;
    if (!week || *week < 1) {
      return std::nullopt;
    }
    if (*week > weeks_in_year) {
      // A week the year lacks: the year's count is what the person missed.
      throw UnknownPeriod(std::string(text.substr(0, 4)) + " has " + std::to_string(weeks_in_year) +
                          " ISO weeks");
    }
    return NamedPeriod{CalendarUnit::week, first + weeks{*week - 1}};
  }
  return std::nullopt;
}

} // namespace

NamedPeriod read_named_period(std::string_view text) {
  for (const Word& word : WORDS) {
    if (word.name == text) {
      return NamedPeriod{word.unit, std::nullopt, word.offset};
    }
  }
  if (const std::optional<NamedPeriod> written = written_period(text)) {
    return *written;
  }
  throw UnknownPeriod("unknown period " + util::quoted(text) +
                      ": use today, yesterday, {this,last}-{week,month,quarter,year}, or a year, "
                      "quarter, month or ISO week such as 2024, 2024-Q1, 2024-03, 2024-W05");
}

std::vector<std::string_view> period_words() {
  std::vector<std::string_view> words;
  words.reserve(WORDS.size());
  for (const Word& word : WORDS) {
    words.push_back(word.name);
  }
  return words;
}

Window
period_window(const NamedPeriod& period, system_clock::time_point now, const TimeZone& zone) {
  const sys_days today = floor<days>(zone.wall_time(floor<microseconds>(now)));
  const sys_days anchor = period.first_day.value_or(today);
  const sys_days first = shift(start_of_unit(anchor, period.unit), period.unit, period.offset);
  return Window{zone.instant_of(DateTime{first}),
                zone.instant_of(DateTime{shift(first, period.unit, 1)}),
                zone};
}

} // namespace plovrin
