/*
 * Turns a failed project look-up into a warning only when a later try might succeed, and words it
 * with the GitLab failure description.
 */
#include <net/errors.hpp>
#include <net/rate_limit.hpp>
#include <sources/gitlab/failure_description.hpp>
#include <sources/gitlab/project_warning.hpp>

namespace plovrin::sources::gitlab {

namespace {

bool may_pass(const std::exception& failure) {
  if (const auto* status = dynamic_cast<const net::HttpStatusError*>(&failure)) {
    // 429 asks to retry later and 5xx is a server error; any other status, such as 404, gives no
    // warning.
    return status->status() == 429 || status->status() >= 500;
  }
  return dynamic_cast<const net::TransportError*>(&failure) != nullptr ||
         dynamic_cast<const net::RateLimited*>(&failure) != nullptr;
}

} // namespace

std::optional<std::string> project_warning(const std::string& project_id,
                                           const std::exception& failure) {
  if (!may_pass(failure)) {
    return std::nullopt;
  }
  return "project " + project_id + ": " + describe_gitlab_failure(failure);
}

} // namespace plovrin::sources::gitlab
