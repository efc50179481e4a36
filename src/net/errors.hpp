#pragma once

#include <model/failure.hpp>
#include <net/headers.hpp>

#include <string>

namespace plovrin::net {

// The request never got a complete answer. Kinds: ConnectError, ConnectTimeout,
// ReadTimeout, TLSError, NameResolutionError, ResponseTooLarge, InvalidURL,
// RemoteProtocolError, ReadError, WriteError, IncompleteRead, DecodingError,
// TransportError.
class TransportError : public Failure {
public:
  using Failure::Failure;
};

// A request or its headers could not be sent as asked (for instance a header
// value holding a line break). Nothing was sent.
class InvalidRequest : public Failure {
public:
  explicit InvalidRequest(const std::string& message) : Failure("InvalidRequest", message) {}
};

// An answer arrived with a status outside 200-299.
class HttpStatusError : public Failure {
public:
  HttpStatusError(long status, std::string reason, Headers headers);

  long status() const noexcept { return status_; }
  const std::string& reason() const noexcept { return reason_; }
  const Headers& headers() const noexcept { return headers_; }

private:
  long status_;
  std::string reason_;
  Headers headers_;
};

} // namespace plovrin::net
