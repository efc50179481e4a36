#include <net/errors.hpp>
#include <sources/github/failure_description.hpp>
#include <sources/toolkit/guard.hpp>

namespace plovrin::sources::github {

std::string describe_github_failure(const std::exception& failure) {
  const auto* status = dynamic_cast<const net::HttpStatusError*>(&failure);
  if (status == nullptr) {
    return describe_failure(failure);
  }
  std::string description = "HTTP " + std::to_string(status->status());
  if (status->headers().get("x-ratelimit-remaining") == "0") {
    description += " (rate limited)";
  }
  return description;
}

} // namespace plovrin::sources::github
