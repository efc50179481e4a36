#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace plovrin::sources::gitlab {

// "HTTP {code}", marked "(rate limited)" when the answer asked to retry
// later; other failures as "{kind}: {message}".
std::string describe_gitlab_failure(const std::exception& failure);

// The first warning of a run without a token, naming the variables to set
// and, when there is one, why the variable named by --token-env gave none.
std::string missing_token_warning(std::string_view host,
                                  const std::optional<std::string>& token_env_note);

} // namespace plovrin::sources::gitlab
