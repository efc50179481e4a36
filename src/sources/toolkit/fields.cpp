#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <util/text.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace plovrin::sources {

bool is_empty_value(const json& value) {
  switch (value.type()) {
  case json::value_t::null:
  case json::value_t::discarded:
    return true;
  case json::value_t::boolean:
    return !value.get<bool>();
  case json::value_t::number_integer:
    return value.get<std::int64_t>() == 0;
  case json::value_t::number_unsigned:
    return value.get<std::uint64_t>() == 0;
  case json::value_t::number_float:
    return value.get<double>() == 0.0;
  case json::value_t::string:
    return value.get_ref<const std::string&>().empty();
  case json::value_t::array:
  case json::value_t::object:
  case json::value_t::binary:
    return value.empty();
  }
  return false;
}

const json& default_if_missing(const json& object, std::string_view key, const json& fallback) {
  if (object.is_object()) {
    if (const auto found = object.find(key); found != object.end()) {
      return *found;
    }
  }
  return fallback;
}

const json& default_if_empty(const json& object, std::string_view key, const json& fallback) {
  const json& value = default_if_missing(object, key, fallback);
  return is_empty_value(value) ? fallback : value;
}

const json& object_member(const json& object, std::string_view key) {
  static const json empty_object = json::object();
  const json& value = default_if_missing(object, key, empty_object);
  return value.is_object() ? value : empty_object;
}

json picked_members(json object, std::initializer_list<std::string_view> keys) {
  if (!object.is_object()) {
    return object;
  }
  json picked = json::object();
  for (const std::string_view key : keys) {
    if (const auto found = object.find(key); found != object.end()) {
      picked[std::string(key)] = std::move(*found);
    }
  }
  return picked;
}

std::string display(const json& value) {
  switch (value.type()) {
  case json::value_t::string:
    return value.get<std::string>();
  case json::value_t::null:
  case json::value_t::discarded:
    return "";
  case json::value_t::number_float: {
    // Whole numbers that arrive as floats are still shown without a fraction.
    const double number = value.get<double>();
    if (std::fabs(number) < 1e15 && number == std::trunc(number)) {
      return std::to_string(static_cast<long long>(number));
    }
    return value.dump();
  }
  default:
    return value.dump();
  }
}

std::optional<long long> whole_number(const json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    return value.get<long long>();
  }
  if (value.is_number_unsigned()) {
    const auto n = value.get<unsigned long long>();
    if (n > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
      return std::nullopt;
    }
    return static_cast<long long>(n);
  }
  if (value.is_number_float()) {
    const double cut = std::trunc(value.get<double>());
    if (!std::isfinite(cut) || std::fabs(cut) >= 9.2e18) {
      return std::nullopt;
    }
    return static_cast<long long>(cut);
  }
  if (!value.is_string()) {
    return std::nullopt;
  }
  return util::parse_integer(value.get<std::string>());
}

std::string text_or(const json& object, std::string_view key, const json& fallback) {
  return display(default_if_missing(object, key, fallback));
}

std::optional<std::string> text_field(const json& object, std::string_view key) {
  if (!object.is_object()) {
    return std::nullopt;
  }
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

OptionalDateTime date_field(const json& object, std::string_view key) {
  return parse_json_timestamp(default_if_missing(object, key, nullptr));
}

std::optional<long long> number_field(const json& object, std::string_view key) {
  return whole_number(default_if_missing(object, key, nullptr));
}

} // namespace plovrin::sources
