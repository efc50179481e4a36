#pragma once

#include <net/headers.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::net {

// Scheme, host and port of an http or https address, in lower case, with the
// default port filled in and the port's leading zeros dropped, as curl reads
// it. An IPv6 host keeps its brackets: "[::1]".
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  std::string rest; // path, query and fragment
};

// Nothing for an address that is not http or https, has user information or
// has a port that is not a number from 0 to 65535.
std::optional<Origin> parse_origin(std::string_view url);

// Whether `url` has the scheme, host and port of `root`.
bool same_origin(std::string_view url, std::string_view root);

// "HOST" or "HOST:PORT" of an absolute address as written, without any user
// information; empty when `url` has no "://".
std::string host_and_port(std::string_view url);

// The server of an http or https address as tokens are routed to it:
// "HOST", or "HOST:PORT" when the port is not the scheme's default, in lower
// case and without user information, so that every spelling of one server
// gives one name. Empty when `url` is not http or https or its port is not
// a port.
std::string server_name(std::string_view url);

// `url` without the slashes at its end.
std::string without_trailing_slashes(std::string_view url);

// The authority of "scheme://authority/path?query#fragment" or of
// "//authority/path", user information included, as a view into `url`;
// nothing when `url` starts with neither.
std::optional<std::string_view> authority_of(std::string_view url);

// "HOST" or "HOST:PORT" of an authority, without its user information.
std::string_view without_user_info(std::string_view authority);

// Whether `host` names the loopback interface: "localhost", "[::1]", or an
// IPv4 address in 127.0.0.0/8 written as four decimal numbers. Any other
// name would go to name resolution and could lead anywhere.
bool is_loopback_host(std::string_view host);

// Whether the host of `url` is the loopback interface.
bool is_loopback(std::string_view url);

// Whether a credential sent to `url` would cross a network unencrypted: plain
// http to anything but the loopback interface, or an address that cannot be
// read as http or https.
bool sends_in_clear(std::string_view url);

// Percent-encodes one path segment: everything but ASCII letters, digits and
// "-._~" becomes %XX (upper-case hex) per UTF-8 byte; "." and ".." are
// encoded whole so that they stay a name.
std::string encode_path_segment(std::string_view value);

// Encodes a query name or value ("application/x-www-form-urlencoded" style,
// blanks as %20).
std::string encode_query_component(std::string_view value);

// Splits "a=1&b=x+y" into decoded pairs, in order ("+" is a blank, "%XX" a
// byte; a broken escape stays as it is). Used for form bodies too.
Query decode_query(std::string_view text);

} // namespace plovrin::net
