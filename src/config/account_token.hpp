#pragma once

#include <config/config_file.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace plovrin::config {

// How long a token-command may run: long enough to type a passphrase.
inline constexpr std::chrono::milliseconds TOKEN_COMMAND_TIME_LIMIT{60'000};

// The first line that `command` (the program and its arguments, run without
// a shell, `time_limit` at most) prints, or why there is none: its exit
// status and the first line of its standard error, a time-out, no output,
// no such program. Its standard output is never shown.
sources::ConfiguredToken token_from_command(const std::vector<std::string>& command,
                                            std::chrono::milliseconds time_limit);

// The value of the variable `name`, or why there is none.
sources::ConfiguredToken token_from_variable(const std::string& name,
                                             const system::Environment& env);

// The account as its source is built: handed what the file's token-env or
// token-command gave, when the file names one, which takes the place of the
// service's own discovery. The command runs here, `time_limit` at most.
sources::Account account_with_token(const ConfiguredAccount& configured,
                                    const system::Environment& env,
                                    std::chrono::milliseconds time_limit);

} // namespace plovrin::config
