#include <net/origin.hpp>

#include <algorithm>

namespace plovrin::net {

namespace {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  });
  return out;
}

} // namespace

std::optional<Origin> parse_origin(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) {
    return std::nullopt;
  }
  Origin origin;
  origin.scheme = ascii_lower(url.substr(0, scheme_end));
  if (origin.scheme != "http" && origin.scheme != "https") {
    return std::nullopt;
  }
  const std::string_view after = url.substr(scheme_end + 3);
  const auto authority_end = after.find_first_of("/?#");
  const std::string_view authority = after.substr(0, authority_end);
  origin.rest = authority_end == std::string_view::npos ? "" : after.substr(authority_end);
  if (authority.find('@') != std::string_view::npos) {
    return std::nullopt; // user information has no place in a service address
  }
  std::string_view host = authority;
  std::string_view port;
  const auto bracket = authority.rfind(']');
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty() ||
      !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  origin.host = ascii_lower(host);
  origin.port = port.empty() ? (origin.scheme == "https" ? "443" : "80") : std::string(port);
  return origin;
}

bool same_origin(std::string_view url, std::string_view root) {
  const auto a = parse_origin(url);
  const auto b = parse_origin(root);
  return a && b && a->scheme == b->scheme && a->host == b->host && a->port == b->port;
}

bool is_loopback(std::string_view url) {
  const auto origin = parse_origin(url);
  if (!origin) {
    return false;
  }
  const std::string& host = origin->host;
  const bool dotted_ipv4 = std::all_of(
      host.begin(), host.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
  return host == "localhost" || host == "[::1]" || (dotted_ipv4 && host.starts_with("127."));
}

bool sends_in_clear(std::string_view url) {
  const auto scheme_end = url.find("://");
  const std::string scheme =
      ascii_lower(url.substr(0, scheme_end == std::string_view::npos ? 0 : scheme_end));
  return scheme != "https" && !(scheme == "http" && is_loopback(url));
}

} // namespace plovrin::net
