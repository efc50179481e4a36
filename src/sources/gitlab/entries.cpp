#include <sources/gitlab/entries.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <util/text.hpp>

#include <optional>
#include <utility>

namespace plovrin::sources::gitlab {

using nlohmann::json;

namespace {

// `full` inside `references`, the empty text when either is missing.
std::string full_reference(const json& item) {
  // A missing or empty `references` becomes an empty object, so the lookup of `full` gives "".
  const json references = default_if_empty(item, "references", json::object());
  return display(default_if_missing(references, "full", ""));
}

// The project path of a full reference, before its last `mark`:
// "group/project" of "group/project!12".
std::string project_of(const std::string& reference, char mark) {
  // Searching from the end copes with a mark inside the path: "a/b!c!7" gives "a/b!c". A reference
  // without the mark gives "".
  const auto at = reference.rfind(mark);
  return at == std::string::npos ? std::string() : reference.substr(0, at);
}

// A project path always has a namespace before the project's name; the
// stand-in "project {id}" has none, and names no project for a script.
std::string known_path(const std::string& path) {
  // "project 42" gives "", while "group/app" is kept.
  return path.find('/') == std::string::npos ? std::string() : path;
}

// What a fact line calls an item of that type.
std::string item_noun(const std::string& type) {
  // Any type other than MergeRequest or Issue is called a commit.
  if (type == "MergeRequest") {
    return "merge request";
  }
  return type == "Issue" ? "issue" : "commit";
}

// The entry of an act: `data` holds what only the act knows, the item fills in
// the rest.
ActivityEntry act_entry(EntryData data, const ActItem& item, std::vector<std::string> facts) {
  const std::string title = item.title.empty() ? "(untitled)" : item.title;
  data.title = title;
  data.url = item.url;
  data.repository = known_path(item.path);
  data.number = item.target.iid;
  data.reference = qualified_reference(
      data.repository, item.target.type == "MergeRequest" ? "!" : "#", data.number);
  data.sha = item.target.sha;
  return make_entry(std::move(data),
                    {item_reference(item.path, item.target) + " " + title,
                     join_facts(std::move(facts)),
                     item.url});
}

// What a push that carries no commit of its own did: "pushed to 3 branches"
// for a bulk push (one event for many refs, which names none of them), "tag
// v1.0 created" for a tag; nothing for a push of commits.
std::optional<std::string> ref_change(const json& event, const json& push) {
  // A bulk push has `ref_count` but a null `ref`. For example, a count of 3 on branches gives
  // "pushed to 3 branches", and a count of 2 on tags gives "pushed to 2 tags".
  const bool tag = default_if_missing(push, "ref_type", nullptr) == "tag";
  const auto refs = number_field(push, "ref_count");
  if (refs && default_if_missing(push, "ref", nullptr).is_null()) {
    const std::string plural = tag ? "s" : "es";
    return "pushed to " + std::to_string(*refs) + (tag ? " tag" : " branch") +
           (*refs == 1 ? "" : plural);
  }
  // A branch push that names its ref gives nothing, so `push_entry` shows it as commits.
  if (!tag) {
    return std::nullopt;
  }
  // Either the push's own action or the event's "pushed new" marks a created tag. A tag without
  // `ref` reads "tag ? pushed".
  const bool created = default_if_missing(push, "action", nullptr) == "created" ||
                       default_if_missing(event, "action_name", nullptr) == "pushed new";
  return "tag " + text_or(push, "ref", "?") + (created ? " created" : " pushed");
}

} // namespace

// Only these members are kept, so a listing read page by page holds less. The object check keeps
// non-object events from having a `note` trimmed.
json event_essentials(json event) {
  json kept = picked_members(std::move(event),
                             {"project_id",
                              "action_name",
                              "target_type",
                              "target_iid",
                              "target_title",
                              "created_at",
                              "push_data",
                              "note"});
  // A note's body can be long; the item it is on is all that is read of it.
  if (kept.is_object() && kept.contains("note")) {
    kept["note"] =
        picked_members(std::move(kept["note"]), {"noteable_type", "noteable_iid", "commit_id"});
  }
  return kept;
}

ActivityEntry merge_request_entry(const json& merge_request) {
  // A merge time settles the state, whatever `state` still says.
  const bool merged = !is_empty_value(default_if_missing(merge_request, "merged_at", nullptr));
  const std::string title = text_or(merge_request, "title", "(untitled)");
  const std::string reference = full_reference(merge_request);
  const std::string project = project_of(reference, '!');
  const std::optional<long long> iid = number_field(merge_request, "iid");
  const OptionalDateTime created = date_field(merge_request, "created_at");
  const std::string url = text_or(merge_request, "web_url", "");
  // The heading reads like "[merged] !12 Fix login". A missing state reads "unknown" there and a
  // missing iid reads "?".
  return make_entry(
      {
          .kind = EntryKind::merge_request,
          .title = title,
          .url = url,
          .date = created,
          .repository = project,
          .number = iid,
          .reference = qualified_reference(project, "!", iid),
          .state = merged ? "merged" : text_or(merge_request, "state", nullptr),
      },
      {"[" + (merged ? "merged" : text_or(merge_request, "state", "unknown")) + "] !" +
           text_or(merge_request, "iid", "?") + " " + title,
       reference,
       join_facts({"created " + fmt_date(created),
                   "merged " + fmt_date(date_field(merge_request, "merged_at"))}),
       url});
}

std::string project_path(const json& project, const json& event) {
  // A looked-up project gives its namespaced path. An empty project object falls back to "project
  // 42", or to "project ?" when the event has no id.
  const json path = default_if_empty(project, "path_with_namespace", nullptr);
  if (!path.is_null()) {
    return display(path);
  }
  // An event without any project id has no number to show.
  const json id = default_if_missing(event, "project_id", nullptr);
  return "project " + (id.is_null() ? std::string("?") : display(id));
}

bool is_push(const json& action_name) {
  // These three action names are the ones that count as a push.
  return action_name == "pushed" || action_name == "pushed to" || action_name == "pushed new";
}

// An approval needs both tests: a non-MergeRequest approval is not one.
bool is_merge_request_approval(const json& event) {
  return default_if_missing(event, "action_name", nullptr) == "approved" &&
         default_if_missing(event, "target_type", nullptr) == "MergeRequest";
}

ActivityEntry approval_entry(const json& event, const std::string& path, const std::string& link) {
  const std::string title = text_or(event, "target_title", "(untitled)");
  const OptionalDateTime approved = date_field(event, "created_at");
  return make_entry(
      {
          .kind = EntryKind::approval,
          .title = title,
          .url = link,
          .date = approved,
          .repository = known_path(path),
          .number = number_field(event, "target_iid"),
          .reference =
              qualified_reference(known_path(path), "!", number_field(event, "target_iid")),
      },
      {title, join_facts({path, "approved " + fmt_date(approved)}), link});
}

ActivityEntry push_entry(const json& event, const std::string& path) {
  // A missing or empty `push_data` becomes an empty object, so every field falls back below.
  const json push = default_if_empty(event, "push_data", json::object());
  const OptionalDateTime pushed = date_field(event, "created_at");
  // A ref change entry has no branch, commit count or address, and its fact line is the date
  // alone.
  if (const auto change = ref_change(event, push)) {
    return make_entry(
        {
            .kind = EntryKind::push,
            .title = *change,
            .date = pushed,
            .repository = known_path(path),
            .sha = text_or(push, "commit_to", nullptr),
        },
        {path + ": " + *change, fmt_date(pushed)});
  }
  // Only the first line of the commit title is shown, and "(no message)" is used when there is
  // none.
  const std::string title =
      util::first_line(display(default_if_empty(push, "commit_title", "(no message)")));
  // A branch is recorded only when `ref_type` is "branch"; a tag leaves it empty.
  const bool to_branch = default_if_missing(push, "ref_type", nullptr) == "branch";
  const auto commits = number_field(push, "commit_count");
  return make_entry(
      {
          .kind = EntryKind::push,
          .title = title,
          .date = pushed,
          .repository = known_path(path),
          .branch = to_branch ? text_or(push, "ref", nullptr) : std::string(),
          .sha = text_or(push, "commit_to", nullptr),
          .commits = commits,
      },
      {path + ": " + title,
       join_facts({text_or(push, "ref_type", "") + " " + text_or(push, "ref", "?"),
                   util::counted(commits.value_or(0), "commit"),
                   fmt_date(pushed)})});
}

// An issue without a web URL gets the empty key.
std::string issue_key(const json& issue) { return text_or(issue, "web_url", ""); }

IssueRecord issue_record(const json& issue) {
  return IssueRecord{.ref = full_reference(issue),
                     .number = number_field(issue, "iid"),
                     .title = text_or(issue, "title", "(untitled)"),
                     .url = issue_key(issue),
                     .state = text_or(issue, "state", nullptr),
                     .created = date_field(issue, "created_at"),
                     .updated = date_field(issue, "updated_at")};
}

ActivityEntry issue_entry(const IssueRecord& issue, const RoleSet& roles) {
  // The repository is the part of the full reference before "#": "grp/app#5" gives "grp/app".
  return make_entry(
      {
          .kind = EntryKind::issue,
          .title = issue.title,
          .url = issue.url,
          .date = selecting_date(roles, issue.created, issue.updated),
          .repository = project_of(issue.ref, '#'),
          .number = issue.number,
          .reference = qualified_reference(project_of(issue.ref, '#'), "#", issue.number),
          .state = issue.state,
          .roles = role_names(roles),
      },
      {issue.ref + " " + issue.title,
       join_facts({role_list(roles),
                   "created " + fmt_date(issue.created),
                   "updated " + fmt_date(issue.updated)}),
       issue.url});
}

// A merge request's path comes from its reference. For example, "grp/app!7" gives "grp/app".
// Without a reference, the path is "project 42" taken from `project_id`, which `act_entry` then
// leaves unnamed.
ActItem authored_item(const json& merge_request) {
  ActTarget target{.project_id = default_if_missing(merge_request, "project_id", nullptr),
                   .type = "MergeRequest",
                   .iid = number_field(merge_request, "iid"),
                   .title = text_or(merge_request, "title", "")};
  const std::string path = project_of(full_reference(merge_request), '!');
  return ActItem{.target = target,
                 .path = path.empty() ? project_path(json::object(), merge_request) : path,
                 .url = text_or(merge_request, "web_url", ""),
                 .title = target.title};
}

ActivityEntry
comment_entry(const ActItem& item, long long comments, const OptionalDateTime& latest) {
  // The facts name the item's kind, the number of comments, and the date of the latest one.
  return act_entry({.kind = EntryKind::comment, .date = latest, .comments = comments},
                   item,
                   {item_noun(item.target.type),
                    std::to_string(comments) + " comment(s)",
                    "latest " + fmt_date(latest)});
}

ActivityEntry
merge_entry(const ActItem& item, const RoleSet& roles, const OptionalDateTime& merged) {
  // The role list opens the facts, followed by the merge date.
  return act_entry(
      {.kind = EntryKind::merge, .date = merged, .roles = role_names(roles), .merged = merged},
      item,
      {role_list(roles), "merged " + fmt_date(merged)});
}

// Both the entry's date and its close time are set to the close time.
ActivityEntry close_entry(const ActItem& item, const OptionalDateTime& closed) {
  return act_entry({.kind = EntryKind::close, .date = closed, .closed = closed},
                   item,
                   {item_noun(item.target.type), "closed " + fmt_date(closed)});
}

} // namespace plovrin::sources::gitlab
