#pragma once

#include <sources/gitlab/client.hpp>
#include <sources/service.hpp>
#include <sources/source.hpp>
#include <sources/toolkit/token.hpp>
#include <system/environment.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources::gitlab {

inline constexpr const char* PUBLIC_HOST = "gitlab.com";
inline constexpr const char* PUBLIC_URL = "https://gitlab.com";

struct GitLabOptions {
  std::string url = PUBLIC_URL;
  std::optional<std::string> token;
  std::optional<std::string> token_env;
  system::Environment environment = system::env_var;
  // What the config file's token-env or token-command gave, in place of
  // discovery.
  std::optional<ConfiguredToken> configured_token = std::nullopt;
};

// One person's activity on one GitLab instance, through the REST API v4.
class GitLabSource : public ActivitySource {
public:
  explicit GitLabSource(GitLabOptions options = {});
  // Holds an open HTTP connection, which is neither copied nor moved.
  GitLabSource(const GitLabSource&) = delete;
  GitLabSource& operator=(const GitLabSource&) = delete;

  Findings collect(const std::vector<std::string>& users,
                   const Window& window,
                   const SectionChoice& choice) override;

  // The user object whose `username` matches without regard to case.
  nlohmann::json get_user(const std::string& username);

  // The instance's address, without trailing slashes.
  const std::string& base_url() const { return base_url_; }
  // The given token when not empty, else the configured one, else the one
  // found in the environment.
  std::optional<std::string> token() const {
    return token_ ? std::optional<std::string>(token_->value) : std::nullopt;
  }

private:
  std::string base_url_;
  std::optional<FoundToken> token_;
  // Why there is no token, for the warning: what the config file named.
  std::optional<ConfiguredToken> configured_token_;
  // Why the variable named by --token-env gave no token, for the warning.
  std::optional<std::string> token_note_;
  Client client_;
};

} // namespace plovrin::sources::gitlab
