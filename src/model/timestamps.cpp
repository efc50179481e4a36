#include <model/timestamps.hpp>

#include <cctype>

namespace plovrin {

namespace {

// Reads exactly `width` decimal digits at `pos`.
bool read_digits(std::string_view text, std::size_t& pos, std::size_t width, int& value) {
  if (pos + width > text.size()) {
    return false;
  }
  value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = text[pos + i];
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
    value = value * 10 + (c - '0');
  }
  pos += width;
  return true;
}

bool read_char(std::string_view text, std::size_t& pos, char expected) {
  if (pos < text.size() && text[pos] == expected) {
    ++pos;
    return true;
  }
  return false;
}

// "+HH:MM", "+HHMM" (either sign) or "Z" at `pos`, as minutes east of UTC. An offset
// is read in either form whatever the rest uses, as `date +%z` writes the short one.
bool read_offset(std::string_view text, std::size_t& pos, int& offset_minutes) {
  if (read_char(text, pos, 'Z')) {
    offset_minutes = 0;
    return true;
  }
  if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) {
    return false;
  }
  const int sign = text[pos] == '-' ? -1 : 1;
  ++pos;
  int hours = 0;
  int minutes = 0;
  if (!read_digits(text, pos, 2, hours)) {
    return false;
  }
  read_char(text, pos, ':');
  if (!read_digits(text, pos, 2, minutes) || hours > 23 || minutes > 59) {
    return false;
  }
  offset_minutes = sign * (hours * 60 + minutes);
  return true;
}

} // namespace

std::optional<WrittenTime> read_timestamp(std::string_view text) {
  using namespace std::chrono;
  std::size_t pos = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  if (!read_digits(text, pos, 4, year)) {
    return std::nullopt;
  }
  // The date's form (extended "2024-01-02" or basic "20240102") is the time's too.
  const bool extended = pos < text.size() && text[pos] == '-';
  const auto separator = [&](char expected) { return !extended || read_char(text, pos, expected); };
  if (!separator('-') || !read_digits(text, pos, 2, month) || !separator('-') ||
      !read_digits(text, pos, 2, day)) {
    return std::nullopt;
  }
  const year_month_day date{
      std::chrono::year{year}, std::chrono::month(month), std::chrono::day(day)};
  if (!date.ok() || year < 1) {
    return std::nullopt;
  }
  int hour = 0;
  int minute = 0;
  int second = 0;
  long long micros = 0;
  std::optional<int> offset_minutes;
  if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
    ++pos;
    if (!read_digits(text, pos, 2, hour) || !separator(':') || !read_digits(text, pos, 2, minute) ||
        hour > 23 || minute > 59) {
      return std::nullopt;
    }
    const bool seconds_follow =
        extended ? read_char(text, pos, ':')
                 : pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]));
    if (seconds_follow) {
      if (!read_digits(text, pos, 2, second) || second > 59) {
        return std::nullopt;
      }
      if (read_char(text, pos, '.') || read_char(text, pos, ',')) {
        // Any number of fraction digits; digits beyond microseconds are dropped.
        std::size_t digits = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
          if (digits < 6) {
            micros = micros * 10 + (text[pos] - '0');
          }
          ++digits;
          ++pos;
        }
        if (digits == 0) {
          return std::nullopt;
        }
        for (std::size_t i = digits; i < 6; ++i) {
          micros *= 10;
        }
      }
    }
  }
  if (pos < text.size()) {
    int read = 0;
    if (!read_offset(text, pos, read)) {
      return std::nullopt;
    }
    offset_minutes = read;
  }
  if (pos != text.size()) {
    return std::nullopt;
  }
  return WrittenTime{DateTime{sys_days{date}} + hours{hour} + minutes{minute} + seconds{second} +
                         microseconds{micros},
                     offset_minutes};
}

OptionalDateTime within_calendar(DateTime instant) {
  using namespace std::chrono;
  // An offset can move the first or last day of the calendar into a year
  // that has no four-digit form, which nothing could print or read back.
  if (instant < DateTime{sys_days{year{1} / January / 1}} ||
      instant >= DateTime{sys_days{year{10000} / January / 1}}) {
    return std::nullopt;
  }
  return instant;
}

OptionalDateTime parse_timestamp(std::string_view text) {
  const std::optional<WrittenTime> written = read_timestamp(text);
  if (!written) {
    return std::nullopt;
  }
  return within_calendar(written->wall - std::chrono::minutes{written->offset_minutes.value_or(0)});
}

} // namespace plovrin
