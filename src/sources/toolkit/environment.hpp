#pragma once

#include <optional>
#include <string>

namespace plovrin::sources {

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> env_var(const std::string& name);

} // namespace plovrin::sources
