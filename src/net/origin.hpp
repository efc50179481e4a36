#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::net {

// Scheme, host and port of an http or https address, in lower case, with the
// default port filled in.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  std::string rest; // path, query and fragment
};

// Nothing for an address that is not http or https, has user information or
// has a port that is not a number.
std::optional<Origin> parse_origin(std::string_view url);

// Whether `url` has the scheme, host and port of `root`.
bool same_origin(std::string_view url, std::string_view root);

// Whether the host of `url` is the loopback interface.
bool is_loopback(std::string_view url);

// Whether a credential sent to `url` would cross a network unencrypted: plain
// http to anything but the loopback interface, or an address that cannot be
// read as http or https.
bool sends_in_clear(std::string_view url);

} // namespace plovrin::net
