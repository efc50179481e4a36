#include <sources/gitlab/failure_description.hpp>
#include <sources/gitlab/token.hpp>
#include <sources/toolkit/http_failure.hpp>

namespace plovrin::sources::gitlab {

std::string describe_gitlab_failure(const std::exception& failure) {
  return describe_http_failure(failure, [](const net::Headers& headers) {
    const auto retry = headers.get("retry-after");
    return retry && !retry->empty();
  });
}

std::string missing_token_warning(std::string_view host,
                                  const std::optional<std::string>& token_env_note) {
  const auto derived = token_variable_for(host);
  const std::string suggested = derived && *derived != "GITLAB_TOKEN"
                                    ? *derived + " or GITLAB_TOKEN"
                                    : std::string("GITLAB_TOKEN");
  const std::string warning = "no GitLab token found (set " + suggested +
                              "); unauthenticated access is heavily rate-limited";
  return token_env_note ? warning + "; --token-env: " + *token_env_note : warning;
}

} // namespace plovrin::sources::gitlab
