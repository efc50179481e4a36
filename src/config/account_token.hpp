#pragma once

#include <cli/account.hpp>
#include <config/config_file.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::config {

// Looks up one environment variable.
using Environment = std::function<std::optional<std::string>(const std::string&)>;

// The first line that `command` (the program and its arguments, run without
// a shell, five seconds at most) prints; nothing when it cannot run, fails
// or prints nothing. Its output is never shown.
std::optional<std::string> token_from_command(const std::vector<std::string>& command);

// The account as its source is built: with the token that token-command or
// (for GitHub) token-env gives, when the file names one. No token found
// leaves the source's own discovery and missing-token warning in charge.
cli::Account account_with_token(const ConfiguredAccount& configured, const Environment& env);

} // namespace plovrin::config
