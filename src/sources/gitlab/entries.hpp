#pragma once

#include <model/datetime.hpp>
#include <sources/gitlab/acts.hpp>
#include <sources/toolkit/entries.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::sources::gitlab {

// The members of an event that its entry and its link read; anything but an
// object passes as it is, to be skipped with a warning where events are read.
nlohmann::json event_essentials(nlohmann::json event);

// "[state] !iid title", project, dates and link of one merge request; its
// date is its creation, which the listing selected it by.
ActivityEntry merge_request_entry(const nlohmann::json& merge_request);

// The project's path, or "project {id}" from the event when the project has none.
std::string project_path(const nlohmann::json& project, const nlohmann::json& event);

// Real servers say "pushed to" and "pushed new"; "pushed" is the documented word.
bool is_push(const nlohmann::json& action_name);
bool is_merge_request_approval(const nlohmann::json& event);

// An event's entry is dated by the event. `path` is what project_path gives:
// the stand-in for a project without a path names no repository.
ActivityEntry
approval_entry(const nlohmann::json& event, const std::string& path, const std::string& link);
// A push's sha is the head it pushed (`commit_to`); its branch is the ref
// pushed to when that is a branch. A tag, or a bulk push of many refs at once,
// is shown as what it did to refs ("tag v1.0 created", "pushed to 3
// branches"), with no count of commits.
ActivityEntry push_entry(const nlohmann::json& event, const std::string& path);

// What the first issue query to find an issue tells about it.
struct IssueRecord {
  std::string ref; // "group/project#iid"
  std::optional<long long> number;
  std::string title;
  std::string url;
  std::string state;
  OptionalDateTime created;
  OptionalDateTime updated;
};

// The merge key of an issue: its `web_url`, the empty text when missing.
std::string issue_key(const nlohmann::json& issue);
IssueRecord issue_record(const nlohmann::json& issue);
ActivityEntry issue_entry(const IssueRecord& issue, const RoleSet& roles);

// An item acted on as its entry shows it.
struct ActItem {
  ActTarget target;
  std::string path; // what project_path gives
  std::string url;
  std::string title; // carried or read; empty when neither gave one
};

// One of the person's merge requests as a listing gives it; its project is
// named by its reference, so that it matches the same item named by events.
ActItem authored_item(const nlohmann::json& merge_request);

// "{path}{mark}{iid} title", then the facts of the act, then the link; each
// entry is dated by its act.
ActivityEntry
comment_entry(const ActItem& item, long long comments, const OptionalDateTime& latest);
ActivityEntry
merge_entry(const ActItem& item, const RoleSet& roles, const OptionalDateTime& merged);
ActivityEntry close_entry(const ActItem& item, const OptionalDateTime& closed);

} // namespace plovrin::sources::gitlab
