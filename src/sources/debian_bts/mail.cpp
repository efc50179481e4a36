#include <sources/debian_bts/mail.hpp>
#include <util/text.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <sstream>
#include <vector>

namespace plovrin::sources::debian_bts {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return util::lower_case(a) == util::lower_case(b);
}

// The address part of a From-style value, in lower case.
std::string address_of(std::string_view value) {
  const auto open = value.rfind('<');
  if (open != std::string_view::npos) {
    const auto close = value.find('>', open);
    return util::lower_case(util::trim(value.substr(open + 1, close - open - 1)));
  }
  // "addr (Name)": the comment follows the address.
  return util::lower_case(util::trim(value.substr(0, value.find('('))));
}

// Minutes east of UTC of a zone name or offset.
std::optional<int> zone_offset(const std::string& zone) {
  if ((zone.size() == 5) && (zone[0] == '+' || zone[0] == '-') &&
      zone.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int minutes = std::stoi(zone.substr(1, 2)) * 60 + std::stoi(zone.substr(3, 2));
    return zone[0] == '-' ? -minutes : minutes;
  }
  struct Named {
    const char* name;
    int hours;
  };
  constexpr std::array<Named, 12> names{{{"UT", 0},
                                         {"UTC", 0},
                                         {"GMT", 0},
                                         {"Z", 0},
                                         {"EST", -5},
                                         {"EDT", -4},
                                         {"CST", -6},
                                         {"CDT", -5},
                                         {"MST", -7},
                                         {"MDT", -6},
                                         {"PST", -8},
                                         {"PDT", -7}}};
  for (const Named& named : names) {
    if (same_name(zone, named.name)) {
      return named.hours * 60;
    }
  }
  return std::nullopt;
}

std::optional<unsigned> month_number(const std::string& name) {
  constexpr std::array<const char*, 12> months{
      "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  for (unsigned i = 0; i < months.size(); ++i) {
    if (same_name(name, months[i])) {
      return i + 1;
    }
  }
  return std::nullopt;
}

std::optional<int> whole(const std::string& text) {
  if (text.empty() || text.size() > 4 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoi(text);
}

} // namespace

std::optional<std::string> header_field(std::string_view header, std::string_view name) {
  std::optional<std::string> value;
  std::istringstream lines{std::string(header)};
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const bool continued = !line.empty() && (line[0] == ' ' || line[0] == '\t');
    if (value && continued) {
      *value += " " + util::trim(line);
      continue;
    }
    if (value || line.empty()) {
      // A blank line ends the header block.
      break;
    }
    const auto colon = line.find(':');
    if (colon != std::string::npos && same_name(util::trim(line.substr(0, colon)), name)) {
      value = util::trim(line.substr(colon + 1));
    }
  }
  return value;
}

bool names_address(std::string_view value, std::string_view address) {
  const std::string wanted = address_of(address);
  return !wanted.empty() && address_of(value) == wanted;
}

bool names_any(std::string_view value, const std::vector<std::string>& addresses) {
  return std::any_of(addresses.begin(), addresses.end(), [&](const std::string& address) {
    return names_address(value, address);
  });
}

OptionalDateTime parse_mail_date(std::string_view value) {
  // The day name is optional, and a trailing comment such as "(UTC)" is not
  // part of the date.
  std::string text(value.substr(0, value.find('(')));
  if (const auto comma = text.find(','); comma != std::string::npos) {
    text = text.substr(comma + 1);
  }
  std::istringstream words(text);
  std::string day_text;
  std::string month_text;
  std::string year_text;
  std::string time_text;
  std::string zone_text;
  if (!(words >> day_text >> month_text >> year_text >> time_text >> zone_text)) {
    return std::nullopt;
  }
  const auto day = whole(day_text);
  const auto month = month_number(month_text);
  const auto year = whole(year_text);
  const auto zone = zone_offset(zone_text);
  std::vector<std::optional<int>> clock;
  std::istringstream parts(time_text);
  for (std::string part; std::getline(parts, part, ':');) {
    clock.push_back(part.size() == 2 ? whole(part) : std::nullopt);
  }
  const bool clock_ok =
      (clock.size() == 2 || clock.size() == 3) &&
      std::all_of(clock.begin(), clock.end(), [](const auto& part) { return part.has_value(); });
  if (!day || !month || !year || !zone || !clock_ok || year_text.size() != 4 || *day < 1 ||
      *day > 31 || *clock[0] > 23 || *clock[1] > 59 || (clock.size() == 3 && *clock[2] > 60)) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{*year},
                                         std::chrono::month{*month},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  if (!date.ok()) {
    return std::nullopt;
  }
  const int seconds = clock.size() == 3 ? *clock[2] : 0;
  return make_datetime(*year, *month, static_cast<unsigned>(*day), *clock[0], *clock[1], seconds) -
         std::chrono::minutes(*zone);
}

} // namespace plovrin::sources::debian_bts
