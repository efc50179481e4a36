#include <model/timestamps.hpp>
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

std::string fmt_date(const OptionalDateTime& value) { return value ? date_text(*value) : "—"; }

} // namespace plovrin::sources
