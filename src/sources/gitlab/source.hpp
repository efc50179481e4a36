#pragma once

#include <net/headers.hpp>
#include <net/http_client.hpp>
#include <sources/source.hpp>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources::gitlab {

inline constexpr const char* PUBLIC_HOST = "gitlab.com";
inline constexpr const char* PUBLIC_URL = "https://gitlab.com";

struct GitLabOptions {
  std::string url = PUBLIC_URL;
  std::optional<std::string> token;
  std::optional<std::string> token_env;
};

// One person's activity on one GitLab instance, through the REST API v4.
class GitLabSource : public ActivitySource {
public:
  static constexpr int MAX_PAGES = 10;

  explicit GitLabSource(GitLabOptions options = {});

  std::string name() const override { return "gitlab"; }
  ActivityReport collect(const std::string& username, DateTime since, DateTime until) override;

  // The user object whose `username` matches without regard to case.
  nlohmann::json get_user(const std::string& username);

private:
  friend struct GitLabSourceInternals;

  static std::string _host_from_url(std::string_view url);
  // The address with the password of its user information left out, so that
  // it can be shown in a message.
  static std::string _without_password(std::string_view url);
  static std::optional<std::string> _discover_token(const std::string& base_url,
                                                    const std::optional<std::string>& token_env);
  static std::string _iso_utc(DateTime dt);

  net::Response _get(const std::string& path, const net::Query& params = {});
  std::vector<nlohmann::json> _paginate(const std::string& path, const net::Query& params = {});
  const nlohmann::json& _get_project(const nlohmann::json& project_id);
  std::string _event_target_url(const nlohmann::json& event);

  std::string _base_url;
  std::optional<std::string> _token;
  net::HttpClient _client;
  // Keyed by the id as it goes into the request path, so that one id is
  // fetched once per run, failures included.
  std::map<std::string, nlohmann::json> _projects;
};

} // namespace plovrin::sources::gitlab
