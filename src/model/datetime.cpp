#include <model/datetime.hpp>

#include <array>
#include <cstdio>

namespace plovrin {

using namespace std::chrono;

DateTime make_datetime(
    int year, unsigned month, unsigned day, int hour, int minute, int second, int microsecond) {
  const sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  return DateTime{date} + hours{hour} + minutes{minute} + seconds{second} +
         microseconds{microsecond};
}

std::string date_text(DateTime dt) {
  const year_month_day ymd{floor<days>(dt)};
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(),
                buffer.size(),
                "%04d-%02u-%02u",
                static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return buffer.data();
}

std::string iso_text(DateTime dt) {
  const auto day = floor<days>(dt);
  const hh_mm_ss<microseconds> time{dt - day};
  std::array<char, 32> buffer{};
  std::snprintf(buffer.data(),
                buffer.size(),
                "T%02d:%02d:%02d",
                static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  std::string text = date_text(dt) + buffer.data();
  if (const auto fraction = time.subseconds().count(); fraction != 0) {
    std::snprintf(buffer.data(), buffer.size(), ".%06lld", static_cast<long long>(fraction));
    text += buffer.data();
  }
  return text;
}

DateTime start_of_day(DateTime dt) { return DateTime{floor<days>(dt)}; }

} // namespace plovrin
