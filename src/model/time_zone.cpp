#include <model/time_zone.hpp>
#include <util/closest_name.hpp>

#include <unicode/basictz.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <chrono>

namespace plovrin {

using namespace std::chrono;

struct TimeZone::Rules {
  std::unique_ptr<icu::BasicTimeZone> zone;
};

namespace {

// ICU counts time in milliseconds of the UTC time line.
UDate icu_time(DateTime value) {
  return static_cast<UDate>(duration_cast<milliseconds>(value.time_since_epoch()).count());
}

// The offset from UTC that `ask` reads from ICU; none when ICU fails, which
// its own data never makes it do.
template <class Ask> milliseconds offset(Ask ask) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t raw = 0;
  int32_t daylight = 0;
  ask(raw, daylight, status);
  return U_FAILURE(status) ? milliseconds{0} : milliseconds{raw + daylight};
}

} // namespace

TimeZone::TimeZone() : name_("UTC") {}

TimeZone::TimeZone(std::string name, std::shared_ptr<const Rules> rules)
    : name_(std::move(name)), rules_(std::move(rules)) {}

std::optional<TimeZone> TimeZone::named(std::string_view name) {
  const icu::UnicodeString id = icu::UnicodeString::fromUTF8(
      icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString canonical;
  UBool system = false;
  icu::TimeZone::getCanonicalID(id, canonical, system, status);
  if (U_FAILURE(status) || system == 0) {
    return std::nullopt;
  }
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
  // The zones of ICU's data all have the rules for reading wall times.
  if (dynamic_cast<icu::BasicTimeZone*>(zone.get()) == nullptr) {
    return std::nullopt;
  }
  std::unique_ptr<icu::BasicTimeZone> rules(static_cast<icu::BasicTimeZone*>(zone.release()));
  return TimeZone(std::string(name), std::make_shared<const Rules>(Rules{std::move(rules)}));
}

DateTime TimeZone::wall_time(DateTime instant) const {
  if (!rules_) {
    return instant;
  }
  return instant + offset([&](int32_t& raw, int32_t& daylight, UErrorCode& status) {
           rules_->zone->getOffset(icu_time(instant), false, raw, daylight, status);
         });
}

DateTime TimeZone::instant_of(DateTime wall) const {
  if (!rules_) {
    return wall;
  }
  return wall - offset([&](int32_t& raw, int32_t& daylight, UErrorCode& status) {
           rules_->zone->getOffsetFromLocal(
               icu_time(wall), UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, daylight, status);
         });
}

std::vector<std::string> time_zone_names() {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::StringEnumeration> ids(icu::TimeZone::createTimeZoneIDEnumeration(
      UCAL_ZONE_TYPE_CANONICAL, nullptr, nullptr, status));
  std::vector<std::string> names;
  if (U_FAILURE(status) || !ids) {
    return names;
  }
  while (const icu::UnicodeString* id = ids->snext(status)) {
    if (U_FAILURE(status)) {
      break;
    }
    std::string name;
    id->toUTF8String(name);
    names.push_back(std::move(name));
  }
  return names;
}

std::optional<std::string> time_zone_problem(const std::string& name) {
  if (TimeZone::named(name)) {
    return std::nullopt;
  }
  return util::unknown_name("time zone", name, time_zone_names());
}

} // namespace plovrin
