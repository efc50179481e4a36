/*
 * Reads project records by id into a cache and builds the web link of an event's issue or merge
 * request from its project's web_url.
 */
#include <net/json.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/toolkit/fields.hpp>

namespace plovrin::sources::gitlab {

using nlohmann::json;

const json& GitLabSource::_get_project(const json& project_id) {
  const std::string id = display(project_id);
  if (const auto cached = _projects.find(id); cached != _projects.end()) {
    return cached->second;
  }
  // A project that cannot be read only costs its path and links, so the
  // failure is remembered as an empty record and never asked again.
  json project = json::object();
  try {
    project = net::parse_json(_get("/projects/" + net::encode_path_segment(id)).body);
  } catch (const Failure&) {
    project = json::object();
  }
  return _projects.emplace(id, std::move(project)).first->second;
}

std::string GitLabSource::_event_target_url(const json& event) {
  const json target_type = default_if_empty(event, "target_type", "");
  std::string slug;
  if (target_type == "MergeRequest") {
    slug = "merge_requests";
  } else if (target_type == "Issue") {
    slug = "issues";
  }
  // A missing iid stays null, which the final check turns into an empty link.
  const json iid = default_if_missing(event, "target_iid", nullptr);
  const json project_id = default_if_missing(event, "project_id", nullptr);
  // With no project id, nothing is looked up; a project whose read failed is an empty object, so
  // it too has no web_url.
  const std::string web_url =
      is_empty_value(project_id)
          ? std::string()
          : display(default_if_missing(_get_project(project_id), "web_url", ""));
  if (web_url.empty() || slug.empty() || iid.is_null()) {
    return "";
  }
  return web_url + "/-/" + slug + "/" + display(iid);
}

} // namespace plovrin::sources::gitlab
