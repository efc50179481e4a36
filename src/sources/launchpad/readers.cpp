#include <sources/launchpad/readers.hpp>
#include <sources/toolkit/fields.hpp>

namespace plovrin::sources::launchpad {

std::optional<Value> _attr(const Entry& object, std::string_view name) {
  return object.attribute(name);
}

std::optional<std::string> _attr_str(const Entry& object, std::string_view name) {
  const auto value = _attr(object, name);
  if (!value) {
    return std::nullopt;
  }
  std::string text;
  if (const auto* data = std::get_if<nlohmann::json>(&value->content)) {
    text = display(*data);
  } else if (const auto* when = std::get_if<DateTime>(&value->content)) {
    text = iso_text(*when);
  } else {
    text = std::get<Entry>(value->content).location();
  }
  if (text.empty()) {
    return std::nullopt;
  }
  return text;
}

std::optional<long long> _attr_int(const Entry& object, std::string_view name) {
  const auto value = _attr(object, name);
  if (!value) {
    return std::nullopt;
  }
  const auto* data = std::get_if<nlohmann::json>(&value->content);
  return data ? whole_number(*data) : std::nullopt;
}

OptionalDateTime _to_naive_utc(const std::optional<Value>& value) {
  if (!value) {
    return std::nullopt;
  }
  const auto* when = std::get_if<DateTime>(&value->content);
  return when ? OptionalDateTime(*when) : std::nullopt;
}

} // namespace plovrin::sources::launchpad
