/*
 * Words a failed request as "HTTP {code}", marked rate limited when a non-empty Retry-After header
 * came back, and any failure without a status through the general describer. It also builds the
 * missing-token warning for a host, with no --token-env note.
 */
#include <net/errors.hpp>
#include <sources/gitlab/token.hpp>
#include <sources/gitlab/warnings.hpp>
#include <sources/toolkit/guard.hpp>

namespace plovrin::sources::gitlab {

std::string describe_gitlab_failure(const std::exception& failure) {
  const auto* status = dynamic_cast<const net::HttpStatusError*>(&failure);
  if (status == nullptr) {
    return describe_failure(failure);
  }
  std::string text = "HTTP " + std::to_string(status->status());
  if (const auto retry = status->headers().get("retry-after"); retry && !retry->empty()) {
    text += " (rate limited)";
  }
  return text;
}

std::string missing_token_warning(std::string_view host) {
  const auto derived = token_variable_for(host);
  // Suggests the host's own variable beside GITLAB_TOKEN only when the two differ, as in the token
  // discovery rules.
  const std::string suggested = derived && *derived != "GITLAB_TOKEN"
                                    ? *derived + " or GITLAB_TOKEN"
                                    : std::string("GITLAB_TOKEN");
  return "no GitLab token found (set " + suggested +
         "); unauthenticated access is heavily rate-limited";
}

} // namespace plovrin::sources::gitlab
