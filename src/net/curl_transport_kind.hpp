#pragma once

#include <net/transport_kind.hpp>

#include <curl/curl.h>

#include <string_view>

namespace plovrin::net {

// The kind of a failed transfer. `connected`: the request had been sent.
// `message`: curl's own text.
TransportKind transport_kind_of(CURLcode code, bool connected, std::string_view message);

} // namespace plovrin::net
