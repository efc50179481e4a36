#pragma once

#include <net/http_client.hpp>
#include <sources/source.hpp>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <system/environment.hpp>

namespace plovrin::sources::github {

struct GitHubOptions {
  std::optional<std::string> token;
  std::string api_url = "https://api.github.com";
  // How long `gh auth token` may take before it is given up on.
  std::chrono::milliseconds gh_timeout{5'000};
  system::Environment environment = system::env_var;
};

// What one search request gives: the hits of its only page (nothing when the
// service sends `items` as null) and how many the service counted in all
// (nothing when it does not say).
struct SearchPage {
  std::optional<nlohmann::json> items;
  std::optional<std::size_t> total_count;
};

class GitHubSource : public ActivitySource {
public:
  explicit GitHubSource(const GitHubOptions& options = {});
  // Holds an open HTTP connection, which is neither copied nor moved.
  GitHubSource(const GitHubSource&) = delete;
  GitHubSource& operator=(const GitHubSource&) = delete;

  std::string name() const override { return "github"; }
  ActivityReport collect(const std::string& username, DateTime since, DateTime until) override;

private:
  // The first page of one search.
  SearchPage _search_issues(const std::string& query);
  nlohmann::json _get_user_repos(const std::string& username);
  nlohmann::json _get_commits(const std::string& owner,
                              const std::string& repo,
                              const std::string& author,
                              const std::string& since_iso,
                              const std::string& until_iso);

  // The API root, without trailing slashes.
  std::string _root;
  std::optional<std::string> _token;
  net::HttpClient _client;
};

} // namespace plovrin::sources::github
