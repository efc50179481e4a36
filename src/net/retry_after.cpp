/*
 * Turns a Retry-After value into a wait. The trimmed value is read as a count of seconds. Failing
 * that, it is split into words, matched by word count to one of the three HTTP date forms and
 * checked part by part into a UTC moment. The wait is that moment's distance from now, rounded up
 * to whole seconds and kept at zero or more.
 */
#include <net/retry_after.hpp>
#include <util/text.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace plovrin::net {

namespace {

constexpr std::array<std::string_view, 12> MONTHS = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The words of a date, split at blanks, commas and the dashes of the RFC 850 form.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // The loop runs one past the end so that the last word is flushed, and runs of separators, as in
  // asctime's "Nov  6", yield no empty words.
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == ' ' || text[at] == ',' || text[at] == '-') {
      if (at > start) {
        words.push_back(text.substr(start, at - start));
      }
      start = at + 1;
    }
  }
  return words;
}

std::optional<unsigned> month_of(std::string_view word) {
  // An exact, case-sensitive match on the three-letter name; the index plus one gives 1 to 12.
  const auto found = std::find(MONTHS.begin(), MONTHS.end(), word);
  if (found == MONTHS.end()) {
    return std::nullopt;
  }
  return static_cast<unsigned>(found - MONTHS.begin()) + 1;
}

std::optional<long long>
number_of(std::string_view word, std::size_t min_digits, std::size_t max_digits) {
  // Only ASCII digits pass, so a sign or blank fails before parse_integer sees the word; ten
  // digits at most keep a count of seconds in range.
  if (word.size() < min_digits || word.size() > max_digits ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return util::parse_integer(word);
}

// "HH:MM:SS" as the time since midnight.
std::optional<std::chrono::seconds> time_of_day(std::string_view word) {
  if (word.size() != 8 || word[2] != ':' || word[5] != ':') {
    return std::nullopt;
  }
  const auto hour = number_of(word.substr(0, 2), 2, 2);
  const auto minute = number_of(word.substr(3, 2), 2, 2);
  const auto second = number_of(word.substr(6, 2), 2, 2);
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  return std::chrono::hours(*hour) + std::chrono::minutes(*minute) + std::chrono::seconds(*second);
}

struct DateParts {
  std::string_view day;
  std::string_view month;
  std::string_view year;
  std::string_view time;
};

// The parts of the three forms HTTP allows, after the weekday:
//   IMF:     "06 Nov 1994 08:49:37 GMT"
//   RFC 850: "06-Nov-94 08:49:37 GMT"
//   asctime: "Nov  6 08:49:37 1994"
std::optional<DateParts> parts_of(const std::vector<std::string_view>& words) {
  // Six words ending in GMT are the IMF and RFC 850 forms, weekday first; five words are
  // asctime's, with the month before the day and the year last.
  if (words.size() == 6 && words[5] == "GMT") {
    return DateParts{words[1], words[2], words[3], words[4]};
  }
  if (words.size() == 5) {
    return DateParts{words[2], words[1], words[4], words[3]};
  }
  return std::nullopt;
}

std::optional<WallClock::time_point> http_date(std::string_view text, WallClock::time_point now) {
  const auto parts = parts_of(words_of(text));
  if (!parts) {
    return std::nullopt;
  }
  const auto day = number_of(parts->day, 1, 2);
  const auto month = month_of(parts->month);
  auto year = number_of(parts->year, 2, 4);
  const auto time = time_of_day(parts->time);
  if (!day || !month || !year || !time) {
    return std::nullopt;
  }
  // With this year at a century's start plus 25, "94" lands 69 years ahead and drops back 100,
  // while "30" lands 5 ahead and stays.
  if (parts->year.size() == 2) {
    // A two-digit year is the latest one not more than 50 years ahead.
    const auto this_year = static_cast<int>(
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(now)).year());
    *year += this_year - this_year % 100;
    if (*year > this_year + 50) {
      *year -= 100;
    }
  }
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                         std::chrono::month(*month),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Catches days the month lacks, such as 31 Apr, which the digit checks alone let through.
  if (!date.ok()) {
    return std::nullopt;
  }
  // Every form is read as UTC, asctime's too, though it names no zone.
  return std::chrono::sys_days(date) + *time;
}

} // namespace

std::optional<std::chrono::seconds> retry_after_wait(std::string_view value,
                                                     WallClock::time_point now) {
  const std::string trimmed = util::trim(value);
  // A bare count wins; an empty value fails here and then as a date, giving nothing.
  if (const auto count = number_of(trimmed, 1, 10)) {
    return std::chrono::seconds(*count);
  }
  const auto at = http_date(trimmed, now);
  if (!at) {
    return std::nullopt;
  }
  // A date 1.2 s ahead waits 2 s; one already past waits 0.
  return std::max(std::chrono::seconds(0), std::chrono::ceil<std::chrono::seconds>(*at - now));
}

} // namespace plovrin::net
