#pragma once

#include <model/failure.hpp>

#include <string>

namespace plovrin::sources::debian_bts {

// The server answered with a SOAP fault. The message is the first line of the
// fault string only: the rest is usually a server-side stack trace.
class SoapFault : public Failure {
public:
  explicit SoapFault(const std::string& message) : Failure("SoapFault", message) {}
};

// The answer is not XML, declares a document type, or is not shaped like the
// answer to the call that was made.
class SoapDecodeError : public Failure {
public:
  explicit SoapDecodeError(const std::string& message) : Failure("SoapDecodeError", message) {}
};

} // namespace plovrin::sources::debian_bts
