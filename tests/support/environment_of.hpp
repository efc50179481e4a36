/*
 * Builds an Environment that answers from a fixed map, giving the stored value for a listed name
 * and nothing for any other name.
 */
#pragma once

#include <system/environment.hpp>

#include <map>
#include <optional>
#include <string>

namespace plovrin::system {

// An environment holding exactly `variables`.
inline Environment environment_of(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
  };
}

} // namespace plovrin::system
