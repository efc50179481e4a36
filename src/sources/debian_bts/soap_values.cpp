#include <sources/debian_bts/soap_errors.hpp>
#include <sources/debian_bts/soap_values.hpp>
#include <util/text.hpp>

#include <unicode/unistr.h>

#include <chrono>
#include <cstdint>

namespace plovrin::sources::debian_bts {

namespace {

// 0001-01-01T00:00:00 and 9999-12-31T23:59:59 in seconds since the epoch.
constexpr std::int64_t kEarliestEpoch = -62135596800;
constexpr std::int64_t kLatestEpoch = 253402300799;

bool attribute_is(pugi::xml_node element, std::string_view name, auto&& accept) {
  for (const pugi::xml_attribute attribute : element.attributes()) {
    if (local_name(attribute.name()) == name && accept(std::string_view(attribute.value()))) {
      return true;
    }
  }
  return false;
}

// xsi:nil="true" in the 2001 schema, xsi:null="1" in the 1999 one.
bool is_nil(pugi::xml_node element) {
  const auto truthy = [](std::string_view value) { return value == "true" || value == "1"; };
  return attribute_is(element, "nil", truthy) || attribute_is(element, "null", truthy);
}

bool is_base64(pugi::xml_node element) {
  return attribute_is(element, "type", [](std::string_view type) {
    const std::string_view name = local_name(type);
    return name == "base64Binary" || name == "base64";
  });
}

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') {
    return c - 'A';
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 26;
  }
  if (c >= '0' && c <= '9') {
    return c - '0' + 52;
  }
  if (c == '+') {
    return 62;
  }
  if (c == '/') {
    return 63;
  }
  return -1;
}

} // namespace

std::string_view local_name(std::string_view qualified) {
  const auto colon = qualified.rfind(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::optional<std::string> scalar_text(pugi::xml_node element) {
  if (is_nil(element)) {
    return std::nullopt;
  }
  std::string text;
  for (const pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_element) {
      return std::nullopt;
    }
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    }
  }
  if (is_base64(element)) {
    auto decoded = decode_base64(text);
    if (!decoded) {
      throw SoapDecodeError(std::string("invalid base64 in element ") +
                            std::string(local_name(element.name())));
    }
    text = std::move(*decoded);
  }
  return to_valid_utf8(text);
}

std::optional<BugNumber> parse_bug_number(std::string_view text) {
  // Digits only: a bug number has no sign.
  const std::string digits = util::trim(text);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return util::parse_integer(digits);
}

OptionalDateTime parse_epoch(std::string_view text) {
  // Dates are written without a plus sign; one means the field is not a date.
  const std::string digits = util::trim(text);
  const auto seconds = digits.starts_with('+') ? std::nullopt : util::parse_integer(digits);
  if (!seconds || *seconds < kEarliestEpoch || *seconds > kLatestEpoch) {
    return std::nullopt;
  }
  return DateTime{std::chrono::seconds{*seconds}};
}

std::optional<std::string> decode_base64(std::string_view text) {
  std::string bytes;
  std::uint32_t buffer = 0;
  int bits = 0;
  std::size_t symbols = 0;
  std::size_t padding = 0;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      continue;
    }
    if (c == '=') {
      ++padding;
      continue;
    }
    const int value = base64_value(c);
    if (value < 0 || padding > 0) {
      return std::nullopt;
    }
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    ++symbols;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  if (symbols % 4 == 1 || padding > 2 || (padding > 0 && (symbols + padding) % 4 != 0)) {
    return std::nullopt;
  }
  return bytes;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string text;
  icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())))
      .toUTF8String(text);
  return text;
}

} // namespace plovrin::sources::debian_bts
