#include <sources/github/failure_description.hpp>
#include <sources/toolkit/http_failure.hpp>

namespace plovrin::sources::github {

std::string describe_github_failure(const std::exception& failure) {
  return describe_http_failure(failure, [](const net::Headers& headers) {
    return headers.get("x-ratelimit-remaining") == "0";
  });
}

} // namespace plovrin::sources::github
