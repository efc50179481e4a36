#include <algorithm>
#include <cctype>
#include <util/url.hpp>

namespace plovrin::util {

namespace {

bool is_scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// The part after "scheme:", or the whole text when it names no scheme.
std::string_view after_scheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url.front())) ||
      !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), is_scheme_char)) {
    return url;
  }
  return url.substr(colon + 1);
}

} // namespace

std::string without_trailing_slashes(std::string_view url) {
  while (url.ends_with('/')) {
    url.remove_suffix(1);
  }
  return std::string(url);
}

std::optional<std::string_view> authority_of(std::string_view url) {
  std::string_view rest = after_scheme(url);
  if (!rest.starts_with("//")) {
    return std::nullopt;
  }
  rest.remove_prefix(2);
  return rest.substr(0, rest.find_first_of("/?#"));
}

std::string_view without_user_info(std::string_view authority) {
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  return authority;
}

} // namespace plovrin::util
