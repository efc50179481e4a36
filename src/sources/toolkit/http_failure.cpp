#include <net/errors.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/toolkit/http_failure.hpp>

namespace plovrin::sources {

std::string describe_http_failure(const std::exception& failure,
                                  bool (*rate_limited)(const net::Headers& headers)) {
  const auto* status = dynamic_cast<const net::HttpStatusError*>(&failure);
  if (status == nullptr) {
    return describe_failure(failure);
  }
  std::string description = "HTTP " + std::to_string(status->status());
  if (rate_limited(status->headers())) {
    description += " (rate limited)";
  }
  return description;
}

} // namespace plovrin::sources
