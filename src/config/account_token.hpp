#pragma once

#include <config/config_file.hpp>

#include <optional>
#include <string>
#include <vector>

namespace plovrin::config {

// The first line that `command` (the program and its arguments, run without
// a shell, five seconds at most) prints; nothing when it cannot run, fails
// or prints nothing. Its output is never shown.
std::optional<std::string> token_from_command(const std::vector<std::string>& command);

// The account as its source is built: handed the token of token-command, or
// the variable of token-env, when the file names one; its service decides
// what to do with them. No token found leaves the source's own discovery and
// missing-token warning in charge.
sources::Account account_with_token(const ConfiguredAccount& configured,
                                    const system::Environment& env);

} // namespace plovrin::config
