/*
 * Gathers one user's GitLab activity into a report with four fixed sections: merge requests
 * authored, merge requests approved, issues, and commits pushed. Every listing is always read,
 * each through `guard.safe`, and a failed listing counts as empty. Each item is passed through
 * `as_object` before it is used. Each kept event's project is read on its own through
 * `_get_project` as the entries are built. A missing token adds a warning in front of the others.
 */
#include <net/http_client.hpp>
#include <sources/gitlab/entries.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/gitlab/warnings.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/toolkit/merge.hpp>
#include <sources/toolkit/text.hpp>

#include <array>
#include <chrono>

namespace plovrin::sources::gitlab {

using nlohmann::json;

namespace {

struct IssueQuery {
  const char* role;
  const char* filter;
  const char* date_field;
};

// Reported issues come first, so their copy of an issue found twice wins.
constexpr std::array<IssueQuery, 2> ISSUE_QUERIES{{
    {"reported", "author_id", "created"},
    {"assigned", "assignee_id", "updated"},
}};

} // namespace

// The user is found first, and its id drives every listing. A null id stops the collection with
// LookupFailure.
ActivityReport GitLabSource::collect(const std::string& username, DateTime since, DateTime until) {
  const json user = get_user(username);
  const json id = default_if_missing(user, "id", nullptr);
  if (id.is_null()) {
    throw LookupFailure("GitLab returned no id for user " + sources::quoted(username));
  }
  const std::string user_id = display(id);
  const std::string since_text = _iso_utc(since);
  const std::string until_text = _iso_utc(until);
  Guard guard(describe_gitlab_failure);

  std::vector<ActivityEntry> merge_requests;
  const auto authored = guard.safe("MRs authored", [&] {
    return _paginate("/merge_requests",
                     {{"scope", "all"},
                      {"author_id", user_id},
                      {"created_after", since_text},
                      {"created_before", until_text},
                      {"order_by", "created_at"},
                      {"sort", "desc"}});
  });
  // `value_or` turns a failed listing into no entries.
  for (const json& merge_request : authored.value_or(std::vector<json>{})) {
    merge_requests.push_back(merge_request_entry(as_object(merge_request, "a merge request")));
  }

  // The service filters events by whole days, both ends excluded, so ask for
  // a day more on each side and test the exact window here.
  constexpr auto day = std::chrono::hours(24);
  const auto events = guard.safe("events", [&] {
    return _paginate(
        "/users/" + net::encode_path_segment(user_id) + "/events",
        {{"after", date_text(since - day)}, {"before", date_text(until + day)}, {"sort", "desc"}});
  });
  std::vector<json> kept;
  // Events whose `created_at` is missing parse as no time. `in_window` decides whether they stay.
  for (const json& event : events.value_or(std::vector<json>{})) {
    if (in_window(parse_json_timestamp(
                      default_if_missing(as_object(event, "an event"), "created_at", nullptr)),
                  since,
                  until)) {
      kept.push_back(event);
    }
  }
  std::vector<ActivityEntry> approvals;
  std::vector<ActivityEntry> pushes;
  for (const json& event : kept) {
    // A missing or empty `project_id` becomes 0 before the project is read.
    const json project_id = default_if_empty(event, "project_id", 0);
    const std::string path = project_path(_get_project(project_id), event);
    if (is_merge_request_approval(event)) {
      approvals.push_back(approval_entry(event, path, _event_target_url(event)));
    } else if (is_push(default_if_missing(event, "action_name", nullptr))) {
      pushes.push_back(push_entry(event, path));
    }
  }

  KeyedMerge<IssueRecord> issue_map;
  // The reported query runs before the assigned one, so the reported copy of an issue found twice
  // is kept.
  for (const IssueQuery& query : ISSUE_QUERIES) {
    const std::string field = query.date_field;
    const auto issues = guard.safe("issues (" + std::string(query.role) + ")", [&] {
      return _paginate("/issues",
                       {{"scope", "all"},
                        {query.filter, user_id},
                        {field + "_after", since_text},
                        {field + "_before", until_text},
                        {"order_by", "updated_at"},
                        {"sort", "desc"}});
    });
    for (const json& issue : issues.value_or(std::vector<json>{})) {
      // The result is discarded. The call only applies the object check to each issue before it is
      // keyed.
      as_object(issue, "an issue");
      issue_map.add(issue_key(issue), query.role, [&] { return issue_record(issue); });
    }
  }
  std::vector<ActivityEntry> issue_entries;
  for (const auto& record : issue_map.records()) {
    issue_entries.push_back(issue_entry(record.item, record.roles));
  }

  if (!_token) {
    guard.add_warning_first(missing_token_warning(_host_from_url(_base_url)));
  }
  // The sections appear in this order, under these titles, whether or not they have entries.
  return ActivityReport{name(),
                        username,
                        since,
                        until,
                        {{"Merge requests authored", merge_requests},
                         {"Merge requests approved", approvals},
                         {"Issues", issue_entries},
                         {"Commits pushed", pushes}},
                        guard.warnings(),
                        std::nullopt};
}

} // namespace plovrin::sources::gitlab
