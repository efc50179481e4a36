#include <net/errors.hpp>

#include <utility>

namespace plovrin::net {

namespace {

std::string status_message(long status, const std::string& reason) {
  std::string message = "HTTP " + std::to_string(status);
  if (!reason.empty()) {
    message += " " + reason;
  }
  return message;
}

} // namespace

HttpStatusError::HttpStatusError(long status, std::string reason, Headers headers)
    : Failure("HTTPStatusError", status_message(status, reason)), status_(status),
      reason_(std::move(reason)), headers_(std::move(headers)) {}

} // namespace plovrin::net
