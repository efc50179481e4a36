#pragma once

#include <sources/toolkit/token.hpp>
#include <system/environment.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::sources::gitlab {

// The environment variable named after an instance: the host's first label,
// upper-cased, followed by "_TOKEN". Nothing when that label is empty.
std::optional<std::string> token_variable_for(std::string_view host);

// The host GITLAB_TOKEN belongs to: the one GITLAB_HOST names (a host or an
// address), gitlab.com when it is unset or empty; in lower case.
std::string gitlab_token_host(const system::Environment& environment);

// The first token that is set and not empty among: the variable named by
// `token_env` (the person chose it, so it goes wherever they point it), the
// one named after the instance's host, and GITLAB_TOKEN when the instance is
// on the host it belongs to; named by its variable. A token never goes to a
// host it was not meant for.
std::optional<FoundToken> discover_token(const std::string& base_url,
                                         const std::optional<std::string>& token_env,
                                         const system::Environment& environment);

// Why the variable named by `token_env` gave no token: "NAME is not set" or
// "NAME is empty"; nothing when none was named or it holds a token.
std::optional<std::string> token_env_note(const std::optional<std::string>& token_env,
                                          const system::Environment& environment);

// The first warning of a run without a token, naming the variables to set
// and, when there is one, why the variable named by --token-env gave none.
std::string missing_token_warning(std::string_view host,
                                  const std::optional<std::string>& token_env_note);

// The first warning of a run whose config file's token-env or token-command
// gave no token: why.
std::string missing_token_warning(const ConfiguredToken& configured);

} // namespace plovrin::sources::gitlab
