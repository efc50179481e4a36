#pragma once

#include <string_view>

namespace plovrin::net {

// Why a request got no complete answer. Other covers what has no kind of its
// own: the client could not be set up, or curl failed in a way not named here.
enum class TransportKind {
  ConnectError,
  ConnectTimeout,
  ReadTimeout,
  TLSError,
  NameResolutionError,
  ResponseTooLarge,
  InvalidURL,
  RemoteProtocolError,
  ReadError,
  WriteError,
  IncompleteRead,
  DecodingError,
  Other,
};

// The kind as warnings print it: the enumerator's name, "TransportError" for Other.
std::string_view kind_name(TransportKind kind);

} // namespace plovrin::net
