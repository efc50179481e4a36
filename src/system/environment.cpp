#include <system/environment.hpp>

#include <cstdlib>

namespace plovrin::system {

std::optional<std::string> env_var(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) {
    return std::string(value);
  }
  return std::nullopt;
}

} // namespace plovrin::system
