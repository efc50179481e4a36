#include <net/errors.hpp>
#include <net/headers.hpp>
#include <util/text.hpp>

#include <algorithm>

namespace plovrin::net {

namespace {

bool is_token_char(unsigned char c) {
  static constexpr std::string_view SPECIAL = "!#$%&'*+-.^_`|~";
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         SPECIAL.find(static_cast<char>(c)) != std::string_view::npos;
}

// Header values are never quoted in messages: they may hold a token.
void check_header(const std::string& name, const std::string& value) {
  if (!is_token(name)) {
    throw InvalidRequest("invalid header name");
  }
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    throw InvalidRequest("header " + name + " has a value with a line break or NUL");
  }
}

} // namespace

void Headers::add(std::string name, std::string value) {
  items_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> Headers::get(std::string_view name) const {
  for (const auto& [key, value] : items_) {
    if (util::equals_ignoring_case(key, name)) {
      return value;
    }
  }
  return std::nullopt;
}

bool is_token(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return is_token_char(static_cast<unsigned char>(c));
  });
}

void check_headers(const HeaderList& headers) {
  for (const auto& [name, value] : headers) {
    check_header(name, value);
  }
}

} // namespace plovrin::net
