/*
 * Describes a failed GitLab request with the shared HTTP describer; an answer counts as rate
 * limited only when it carries a non-empty Retry-After header.
 */
#include <sources/gitlab/failure_description.hpp>
#include <sources/toolkit/http_failure.hpp>

namespace plovrin::sources::gitlab {

std::string describe_gitlab_failure(const std::exception& failure) {
  return describe_http_failure(failure, [](const net::Headers& headers) {
    const auto retry = headers.get("retry-after");
    return retry && !retry->empty();
  });
}

} // namespace plovrin::sources::gitlab
