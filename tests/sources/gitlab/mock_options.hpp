#pragma once

#include <sources/gitlab/source.hpp>

#include <map>
#include <optional>
#include <string>

namespace plovrin::sources::gitlab {

// An environment holding exactly `variables`.
inline Environment environment_of(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
  };
}

// A source of the mock at `url`, with `token` alone and no variable to find
// another one in.
inline GitLabOptions mock_options(const std::string& url,
                                  std::optional<std::string> token = std::nullopt) {
  return GitLabOptions{url, std::move(token), std::nullopt, environment_of({})};
}

} // namespace plovrin::sources::gitlab
