#include <net/url.hpp>

#include <algorithm>
#include <array>

namespace plovrin::net {

namespace {

// Only A to Z change; bytes above 127 pass through untouched, so the locale has no effect.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  });
  return out;
}

// True for empty text, so callers that need a number check emptiness themselves.
bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string scheme_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  return scheme_end == std::string_view::npos ? std::string()
                                              : ascii_lower(url.substr(0, scheme_end));
}

struct Parts {
  std::string_view authority; // user information, host and port
  std::string_view rest;      // path, query and fragment
};

std::optional<Parts> split_authority(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view after = url.substr(scheme_end + 3);
  const auto authority_end = after.find_first_of("/?#");
  if (authority_end == std::string_view::npos) {
    return Parts{after, {}};
  }
  return Parts{after.substr(0, authority_end), after.substr(authority_end)};
}

// One decimal number of 0-255 without leading zeros: "010" is octal to some
// resolvers and a name to others, so it is no number here.
std::optional<int> ipv4_byte(std::string_view text) {
  if (text.empty() || text.size() > 3 || !all_digits(text) ||
      (text.size() > 1 && text.front() == '0')) {
    return std::nullopt;
  }
  int value = 0;
  for (const char c : text) {
    value = value * 10 + (c - '0');
  }
  // Three digits reach 999, so "256" passes the length check and is refused here.
  return value <= 255 ? std::optional<int>(value) : std::nullopt;
}

// Needs exactly four dotted bytes: each of the first three must be followed by a dot and the last
// must not, so "127.0.0" and "127.0.0.1.5" both fail. Only the first byte is then tested.
bool is_ipv4_loopback(std::string_view host) {
  std::array<int, 4> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto dot = host.find('.');
    const bool last = i + 1 == bytes.size();
    if (last != (dot == std::string_view::npos)) {
      return false;
    }
    const auto byte = ipv4_byte(host.substr(0, dot));
    if (!byte) {
      return false;
    }
    bytes.at(i) = *byte;
    host = last ? std::string_view() : host.substr(dot + 1);
  }
  return bytes[0] == 127;
}

// The port as curl reads it: decimal, leading zeros dropped, at most 65535;
// the scheme's own port when none is written.
std::optional<std::string> port_number(std::string_view port, std::string_view scheme) {
  if (port.empty()) {
    return std::string(scheme == "https" ? "443" : "80");
  }
  if (!all_digits(port)) {
    return std::nullopt;
  }
  // Leading zeros go but one digit stays, because the search is clamped to the last character:
  // "0080" gives "80" and "000" gives "0".
  const std::string_view digits =
      port.substr(std::min(port.find_first_not_of('0'), port.size() - 1));
  // The length test runs first, so stoi never sees a number too large for int; "99999" passes it
  // and the range test refuses it.
  if (digits.size() > 5 || std::stoi(std::string(digits)) > 65535) {
    return std::nullopt;
  }
  return std::string(digits);
}

bool is_scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// The part after "scheme:", or the whole text when it names no scheme.
std::string_view after_scheme(std::string_view url) {
  // A scheme starts with a letter and holds only letters, digits, "+", "-" and "."; so "//h/p" and
  // "a/b:c" come back whole.
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url.front())) ||
      !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), is_scheme_char)) {
    return url;
  }
  return url.substr(colon + 1);
}

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// "a b" gives "a%20b": the blank is byte 0x20, whose two nibbles pick "2" and "0".
std::string percent_encode(std::string_view value) {
  static constexpr std::string_view HEX = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 0x0F];
    }
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::string decode_component(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Scheme, host and port of `url` read from `authority` (no user
// information), as Origin holds them; `rest` is left empty.
std::optional<Origin> read_origin(std::string_view url, std::string_view authority) {
  Origin origin;
  origin.scheme = scheme_of(url);
  if (origin.scheme != "http" && origin.scheme != "https") {
    return std::nullopt;
  }
  std::string_view host = authority;
  std::string_view port;
  const auto bracket = authority.rfind(']');
  const auto colon = authority.rfind(':');
  // The port follows the last colon only when that colon lies past any "]", so "[::1]" keeps its
  // colons in the host while "[::1]:8080" splits into "[::1]" and "8080".
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  const auto number = port_number(port, origin.scheme);
  if (host.empty() || !number) {
    return std::nullopt;
  }
  origin.host = ascii_lower(host);
  origin.port = *number;
  return origin;
}

} // namespace

std::optional<Origin> parse_origin(std::string_view url) {
  const auto parts = split_authority(url);
  if (!parts || parts->authority.find('@') != std::string_view::npos) {
    // User information has no place in a service address.
    return std::nullopt;
  }
  // Only here is `rest` filled; origins read by server_name leave it empty.
  auto origin = read_origin(url, parts->authority);
  if (origin) {
    origin->rest = parts->rest;
  }
  return origin;
}

std::string server_name(std::string_view url) {
  const auto parts = split_authority(url);
  const auto origin = parts ? read_origin(url, without_user_info(parts->authority)) : std::nullopt;
  if (!origin) {
    return "";
  }
  const bool default_port = origin->port == port_number("", origin->scheme);
  return default_port ? origin->host : origin->host + ":" + origin->port;
}

bool same_origin(std::string_view url, std::string_view root) {
  const auto a = parse_origin(url);
  const auto b = parse_origin(root);
  // False when either side fails to parse, so two unreadable addresses never match; the path is
  // ignored.
  return a && b && a->scheme == b->scheme && a->host == b->host && a->port == b->port;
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
  // The last "@" splits, so "a@b@h" gives "h".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  return authority;
}

std::string host_and_port(std::string_view url) {
  const auto parts = split_authority(url);
  // Case, port spelling and a missing port stay as written, unlike server_name.
  return parts ? std::string(without_user_info(parts->authority)) : std::string();
}

std::string without_trailing_slashes(std::string_view url) {
  while (url.ends_with('/')) {
    url.remove_suffix(1);
  }
  return std::string(url);
}

bool is_loopback_host(std::string_view host) {
  // Exact, case-sensitive matches; is_loopback passes hosts already lower-cased by parse_origin,
  // but a direct caller passing "LOCALHOST" gets false.
  return host == "localhost" || host == "[::1]" || is_ipv4_loopback(host);
}

bool is_loopback(std::string_view url) {
  const auto origin = parse_origin(url);
  return origin && is_loopback_host(origin->host);
}

bool sends_in_clear(std::string_view url) {
  const std::string scheme = scheme_of(url);
  // Any address parse_origin refuses counts as in the clear, including http with user information
  // to a loopback host.
  return scheme != "https" && !(scheme == "http" && is_loopback(url));
}

std::string encode_path_segment(std::string_view value) {
  // "." and ".." would be taken as steps up or across the path, not as a name.
  if (value == "." || value == "..") {
    return value == "." ? "%2E" : "%2E%2E";
  }
  return percent_encode(value);
}

// Same bytes as path segments but without the "." and ".." case, which has no meaning inside a
// query.
std::string encode_query_component(std::string_view value) { return percent_encode(value); }

Query decode_query(std::string_view text) {
  Query pairs;
  while (!text.empty()) {
    // Empty items from "&&" or a trailing "&" are skipped. A name without "=" gets an empty value,
    // and only the first "=" splits, so "a=b=c" gives the pair "a" and "b=c".
    const auto amp = text.find('&');
    const auto item = text.substr(0, amp);
    if (!item.empty()) {
      const auto eq = item.find('=');
      pairs.emplace_back(decode_component(item.substr(0, eq)),
                         eq == std::string_view::npos ? std::string()
                                                      : decode_component(item.substr(eq + 1)));
    }
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
  }
  return pairs;
}

} // namespace plovrin::net
