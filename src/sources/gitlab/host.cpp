/*
 * Takes instance addresses apart by hand: where a scheme ends, the address with its password
 * removed, and its lower-cased host. Both methods rely on after_scheme, which counts text as
 * having a scheme only when it starts with a letter and holds nothing but scheme characters before
 * its first colon.
 */
#include <sources/gitlab/source.hpp>
#include <sources/toolkit/text.hpp>

#include <cctype>

namespace plovrin::sources::gitlab {

namespace {

// After the first letter, a scheme may hold only letters, digits, '+', '-' and '.'.
bool is_scheme_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '+' || c == '-' || c == '.';
}

// The part after "scheme:", or the whole text when it names no scheme.
std::string_view after_scheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url[0]))) {
    return url;
  }
  for (std::size_t i = 0; i < colon; ++i) {
    if (!is_scheme_char(url[i])) {
      return url;
    }
  }
  return url.substr(colon + 1);
}

} // namespace

std::string GitLabSource::_without_password(std::string_view url) {
  const std::string_view rest = after_scheme(url);
  if (rest.substr(0, 2) != "//") {
    return std::string(url);
  }
  const std::size_t start = url.size() - rest.size() + 2;
  // The authority ends at the first '/', '?' or '#', or at the end of the text when there is none.
  const std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
  const auto at = authority.rfind('@');
  const auto colon = authority.substr(0, at).find(':');
  // Without '@', substr(0, npos) is the whole authority, so its colon would be a port's; both
  // checks are needed.
  if (at == std::string_view::npos || colon == std::string_view::npos) {
    return std::string(url);
  }
  return std::string(url.substr(0, start + colon)) + std::string(url.substr(start + at));
}

std::string GitLabSource::_host_from_url(std::string_view url) {
  // Text without "//" is read as https, so a bare "gitlab.example.org" still yields a host.
  const std::string full =
      url.find("//") == std::string_view::npos ? "https://" + std::string(url) : std::string(url);
  std::string_view rest = after_scheme(full);
  if (rest.substr(0, 2) != "//") {
    return "";
  }
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host;
  // A bracketed IPv6 host is whatever lies inside the brackets, so its colons are not taken for a
  // port.
  if (!authority.empty() && authority.front() == '[') {
    authority.remove_prefix(1);
    host = authority.substr(0, authority.find(']'));
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  return lower_case(host);
}

} // namespace plovrin::sources::gitlab
