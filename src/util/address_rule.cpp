#include <util/address_rule.hpp>

#include <algorithm>
#include <cctype>

namespace plovrin::util {

bool is_web_address(std::string_view value) {
  const auto scheme_end = value.find("://");
  if (scheme_end == std::string_view::npos) {
    return false;
  }
  std::string scheme(value.substr(0, scheme_end));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  if (scheme != "http" && scheme != "https") {
    return false;
  }
  std::string_view authority = value.substr(scheme_end + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // A user name and password may precede the host; the port may follow it.
  const auto at = authority.rfind('@');
  if (at != std::string_view::npos) {
    authority = authority.substr(at + 1);
  }
  const auto bracket = authority.rfind(']');
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    authority = authority.substr(0, colon);
  }
  return !authority.empty();
}

std::string web_address_problem(const std::string& option, const std::string& value) {
  return option + " must be an http:// or https:// address, not '" + value + "'";
}

} // namespace plovrin::util
