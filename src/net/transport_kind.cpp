/*
 * Maps each transport failure kind to the name that warnings print; every enumerator returns its
 * own spelling except Other, which shares the generic name with the fallback below.
 */
#include <net/transport_kind.hpp>

namespace plovrin::net {

std::string_view kind_name(TransportKind kind) {
  // No default, so that a kind added without a name draws a warning.
  switch (kind) {
  case TransportKind::ConnectError:
    return "ConnectError";
  case TransportKind::ConnectTimeout:
    return "ConnectTimeout";
  case TransportKind::ReadTimeout:
    return "ReadTimeout";
  case TransportKind::TLSError:
    return "TLSError";
  case TransportKind::NameResolutionError:
    return "NameResolutionError";
  case TransportKind::ResponseTooLarge:
    return "ResponseTooLarge";
  case TransportKind::InvalidURL:
    return "InvalidURL";
  case TransportKind::RemoteProtocolError:
    return "RemoteProtocolError";
  case TransportKind::ReadError:
    return "ReadError";
  case TransportKind::WriteError:
    return "WriteError";
  case TransportKind::IncompleteRead:
    return "IncompleteRead";
  case TransportKind::DecodingError:
    return "DecodingError";
  case TransportKind::Other:
    return "TransportError";
  }
  // Reached only when `kind` holds a value outside the enumerators, such as one cast from an
  // integer; without it, control could fall off the end of a function that must return a value.
  return "TransportError";
}

} // namespace plovrin::net
