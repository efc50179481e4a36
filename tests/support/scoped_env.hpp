#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace plovrin::testing {

// Sets (or, for nothing, unsets) environment variables of this process and
// puts the old values back when it goes.
class ScopedEnv {
public:
  using Values = std::map<std::string, std::optional<std::string>>;

  explicit ScopedEnv(const Values& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      saved_.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
      apply(name, value);
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      apply(name, value);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  static void apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  Values saved_;
};

} // namespace plovrin::testing
