#include <model/timestamps.hpp>
#include <model/window.hpp>
#include <sources/toolkit/dates.hpp>

namespace plovrin::sources {

OptionalDateTime parse_json_timestamp(const nlohmann::json& value) {
  if (!value.is_string()) {
    return std::nullopt;
  }
  return parse_timestamp(value.get_ref<const std::string&>());
}

bool in_window(const OptionalDateTime& value, DateTime since, DateTime until) {
  return value && since <= *value && *value < until;
}

namespace {

// Nothing: UTC.
thread_local const TimeZone* shown_zone = nullptr;

} // namespace

std::string fmt_date(const OptionalDateTime& value) {
  if (!value) {
    return "—";
  }
  return shown_zone != nullptr ? local_date_text(*value, *shown_zone) : date_text(*value);
}

ShownZone::ShownZone(const TimeZone& zone) : previous_(shown_zone) { shown_zone = &zone; }

ShownZone::~ShownZone() { shown_zone = previous_; }

} // namespace plovrin::sources
