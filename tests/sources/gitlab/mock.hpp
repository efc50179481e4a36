#pragma once

#include <sources/gitlab/source.hpp>
#include <support/environment_of.hpp>

#include <optional>
#include <string>

namespace plovrin::sources::gitlab {

// A source of the mock at `url`, with `token` alone and no variable to find
// another one in.
inline GitLabOptions mock_options(const std::string& url,
                                  std::optional<std::string> token = std::nullopt) {
  return GitLabOptions{url, std::move(token), std::nullopt, system::environment_of({})};
}

} // namespace plovrin::sources::gitlab
