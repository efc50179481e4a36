#pragma once

#include <model/failure.hpp>
#include <net/headers.hpp>
#include <net/transport_kind.hpp>

#include <string>

namespace plovrin::net {

// The request never got a complete answer; kind() is the name of its TransportKind.
class TransportError : public Failure {
public:
  TransportError(TransportKind kind, const std::string& message)
      : Failure(std::string(kind_name(kind)), message), transport_kind_(kind) {}

  TransportKind transport_kind() const noexcept { return transport_kind_; }

private:
  TransportKind transport_kind_;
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
