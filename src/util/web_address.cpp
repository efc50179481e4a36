#include <util/text.hpp>
#include <util/web_address.hpp>

namespace plovrin::util {

bool has_web_scheme(std::string_view url) {
  const auto starts = [&](std::string_view scheme) {
    return equals_ignoring_case(url.substr(0, scheme.size()), scheme);
  };
  return starts("http://") || starts("https://");
}

bool is_web_address(std::string_view value) {
  if (!has_web_scheme(value)) {
    return false;
  }
  std::string_view authority = value.substr(value.find("://") + 3);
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
