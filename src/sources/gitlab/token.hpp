#pragma once

#include <sources/toolkit/environment.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::sources::gitlab {

// The environment variable named after an instance: the host's first label,
// upper-cased, followed by "_TOKEN". Nothing when that label is empty.
std::optional<std::string> token_variable_for(std::string_view host);

// The first variable that is set and not empty among `token_env`, the one
// named after the instance and GITLAB_TOKEN, each tried once in that order.
std::optional<std::string> discover_token(const std::string& base_url,
                                          const std::optional<std::string>& token_env,
                                          const Environment& environment);

} // namespace plovrin::sources::gitlab
