#pragma once

#include <functional>
#include <optional>
#include <string>

namespace plovrin::system {

// Looks up an environment variable: its value, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment.
std::optional<std::string> env_var(const std::string& name);

} // namespace plovrin::system
