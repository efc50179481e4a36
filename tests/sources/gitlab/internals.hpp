#pragma once

#include <sources/gitlab/source.hpp>
#include <support/scoped_env.hpp>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources::gitlab {

using plovrin::testing::ScopedEnv;

// Reaches the source's private helpers from the tests.
struct GitLabSourceInternals {
  static std::string host_from_url(std::string_view url) {
    return GitLabSource::_host_from_url(url);
  }
  static std::string without_password(std::string_view url) {
    return GitLabSource::_without_password(url);
  }
  static std::optional<std::string> discover_token(const std::string& base_url,
                                                   const std::optional<std::string>& token_env) {
    return GitLabSource::_discover_token(base_url, token_env);
  }
  static std::string iso_utc(DateTime dt) { return GitLabSource::_iso_utc(dt); }
  static std::vector<nlohmann::json>
  paginate(GitLabSource& source, const std::string& path, const net::Query& params) {
    return source._paginate(path, params);
  }
  static nlohmann::json get_project(GitLabSource& source, const nlohmann::json& project_id) {
    return source._get_project(project_id);
  }
  static std::string event_target_url(GitLabSource& source, const nlohmann::json& event) {
    return source._event_target_url(event);
  }
  static std::optional<std::string> token(const GitLabSource& source) { return source._token; }
  static std::string base_url(const GitLabSource& source) { return source._base_url; }
};

// The variables a source on the loopback mock may read for its token.
inline std::map<std::string, std::optional<std::string>> no_token_variables() {
  return {{"GITLAB_TOKEN", std::nullopt}, {"127_TOKEN", std::nullopt}};
}

} // namespace plovrin::sources::gitlab
