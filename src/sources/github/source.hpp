#pragma once

#include <sources/github/client.hpp>
#include <sources/service.hpp>
#include <sources/source.hpp>
#include <sources/toolkit/token.hpp>
#include <system/environment.hpp>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources::github {

struct GitHubOptions {
  std::optional<std::string> token;
  // What the config file's token-env or token-command gave, in place of
  // discovery.
  std::optional<ConfiguredToken> configured_token = std::nullopt;
  std::string api_url = "https://api.github.com";
  // How long `gh auth token` may take before it is given up on.
  std::chrono::milliseconds gh_timeout{5'000};
  system::Environment environment = system::env_var;
  // The present, which tells how far back the event stream still reaches.
  std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
};

class GitHubSource : public ActivitySource {
public:
  explicit GitHubSource(const GitHubOptions& options = {});
  // Holds an open HTTP connection, which is neither copied nor moved.
  GitHubSource(const GitHubSource&) = delete;
  GitHubSource& operator=(const GitHubSource&) = delete;

  Findings collect(const std::vector<std::string>& users,
                   const Window& window,
                   const SectionChoice& choice) override;

private:
  // The API root, without trailing slashes.
  std::string root_;
  std::optional<FoundToken> token_;
  std::optional<ConfiguredToken> configured_token_;
  std::function<std::chrono::system_clock::time_point()> now_;
  Client client_;
};

} // namespace plovrin::sources::github
