#include <sources/gitlab/entries.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/text.hpp>

#include <utility>

namespace plovrin::sources::gitlab {

using nlohmann::json;

namespace {

// `full` inside `references`, the empty text when either is missing.
std::string full_reference(const json& item) {
  const json references = default_if_empty(item, "references", json::object());
  return display(default_if_missing(references, "full", ""));
}

std::string text_or(const json& item, std::string_view key, const json& fallback) {
  return display(default_if_missing(item, key, fallback));
}

OptionalDateTime timestamp(const json& item, std::string_view key) {
  return parse_json_timestamp(default_if_missing(item, key, nullptr));
}

} // namespace

json event_essentials(json event) {
  return picked_members(std::move(event),
                        {"project_id",
                         "action_name",
                         "target_type",
                         "target_iid",
                         "target_title",
                         "created_at",
                         "push_data"});
}

ActivityEntry merge_request_entry(const json& merge_request) {
  // A merge time settles the state, whatever `state` still says.
  const std::string state = is_empty_value(default_if_missing(merge_request, "merged_at", nullptr))
                                ? text_or(merge_request, "state", "unknown")
                                : "merged";
  return make_entry({"[" + state + "] !" + text_or(merge_request, "iid", "?") + " " +
                         text_or(merge_request, "title", "(untitled)"),
                     full_reference(merge_request),
                     join_facts({"created " + fmt_date(timestamp(merge_request, "created_at")),
                                 "merged " + fmt_date(timestamp(merge_request, "merged_at"))}),
                     text_or(merge_request, "web_url", "")});
}

std::string project_path(const json& project, const json& event) {
  const json path = default_if_empty(project, "path_with_namespace", nullptr);
  if (!path.is_null()) {
    return display(path);
  }
  // An event without any project id has no number to show.
  const json id = default_if_missing(event, "project_id", nullptr);
  return "project " + (id.is_null() ? std::string("?") : display(id));
}

bool is_push(const json& action_name) {
  return action_name == "pushed" || action_name == "pushed to" || action_name == "pushed new";
}

bool is_merge_request_approval(const json& event) {
  return default_if_missing(event, "action_name", nullptr) == "approved" &&
         default_if_missing(event, "target_type", nullptr) == "MergeRequest";
}

ActivityEntry approval_entry(const json& event, const std::string& path, const std::string& link) {
  return make_entry({text_or(event, "target_title", "(untitled)"),
                     join_facts({path, "approved " + fmt_date(timestamp(event, "created_at"))}),
                     link});
}

ActivityEntry push_entry(const json& event, const std::string& path) {
  const json push = default_if_empty(event, "push_data", json::object());
  const std::string title = display(default_if_empty(push, "commit_title", "(no message)"));
  return make_entry({path + ": " + first_line(title),
                     join_facts({text_or(push, "ref_type", "") + " " + text_or(push, "ref", "?"),
                                 text_or(push, "commit_count", json(0)) + " commit(s)",
                                 fmt_date(timestamp(event, "created_at"))})});
}

std::string issue_key(const json& issue) { return text_or(issue, "web_url", ""); }

IssueRecord issue_record(const json& issue) {
  return IssueRecord{full_reference(issue),
                     text_or(issue, "title", "(untitled)"),
                     issue_key(issue),
                     timestamp(issue, "created_at"),
                     timestamp(issue, "updated_at")};
}

ActivityEntry issue_entry(const IssueRecord& issue, const RoleSet& roles) {
  return make_entry({issue.ref + " " + issue.title,
                     join_facts({role_list(roles),
                                 "created " + fmt_date(issue.created),
                                 "updated " + fmt_date(issue.updated)}),
                     issue.url});
}

} // namespace plovrin::sources::gitlab
