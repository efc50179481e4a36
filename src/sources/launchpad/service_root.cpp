#include <model/failure.hpp>
#include <sources/launchpad/service_root.hpp>
#include <sources/toolkit/text.hpp>

#include <algorithm>
#include <map>

namespace plovrin::sources::launchpad {

namespace {

const std::map<std::string, std::string>& known_roots() {
  static const std::map<std::string, std::string> roots{
      {"production", "https://api.launchpad.net/"},
      {"staging", "https://api.staging.launchpad.net/"},
  };
  return roots;
}

struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  std::string rest; // path, query and fragment
};

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  });
  return out;
}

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

Failure bad_root(std::string_view root) {
  return Failure("InvalidServiceRoot",
                 "the Launchpad service root " + sources::quoted(root) +
                     " is not an http or https address without query");
}

} // namespace

ServiceRoot resolve_service_root(const std::string& service,
                                 const std::optional<std::string>& explicit_root) {
  std::string root;
  if (explicit_root) {
    root = *explicit_root;
  } else if (const auto known = known_roots().find(service); known != known_roots().end()) {
    root = known->second;
  } else {
    throw Failure("InvalidService", "unknown Launchpad service " + sources::quoted(service));
  }
  const auto origin = parse_origin(root);
  if (!origin || origin->rest.find_first_of("?#") != std::string::npos) {
    throw bad_root(root);
  }
  if (root.back() != '/') {
    root += '/';
  }
  return ServiceRoot{root, root + "devel/", web_root_for(root)};
}

std::string web_root_for(std::string_view service_root) {
  const auto scheme_end = service_root.find("://");
  if (scheme_end == std::string_view::npos) {
    throw bad_root(service_root);
  }
  const std::string_view after = service_root.substr(scheme_end + 3);
  std::string authority(after.substr(0, after.find_first_of("/?#")));
  for (auto api = authority.find("api."); api != std::string::npos;
       api = authority.find("api.", api + 1)) {
    if (api == 0 || authority[api - 1] == '.') {
      authority.erase(api, 4);
      break;
    }
  }
  return std::string(service_root.substr(0, scheme_end + 3)) + authority + "/";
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

} // namespace plovrin::sources::launchpad
