#include <sources/github/entries.hpp>
#include <sources/github/failure_description.hpp>
#include <sources/github/source.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/toolkit/merge.hpp>
#include <sources/toolkit/order.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plovrin::sources::github {

namespace {

constexpr std::size_t MAX_COMMIT_LISTINGS = 20;

constexpr std::string_view MISSING_TOKEN_WARNING =
    "no GitHub token found (set GITHUB_TOKEN or run `gh auth login`); anonymous rate limit is "
    "60 req/hour";

struct IssueQuery {
  std::string_view role;
  std::string_view qualifier;
  std::string_view date_field;
};

constexpr std::array<IssueQuery, 3> issue_queries = {{
    {"reported", "author", "created"},
    {"commented", "commenter", "updated"},
    {"assigned", "assignee", "updated"},
}};

// A commit's entry and the date it is ordered by; the listing it came from
// need not outlive it.
struct DatedCommit {
  OptionalDateTime date;
  ActivityEntry entry;
};

// The list a query yielded, or an empty one when it failed or had nothing.
json or_empty(std::optional<json> result) { return result ? std::move(*result) : json::array(); }

} // namespace

ActivityReport GitHubSource::collect(const std::string& username, DateTime since, DateTime until) {
  Guard guard(describe_github_failure);
  const std::string dates = date_text(since) + ".." + date_text(until);
  const std::string iso_since = iso_text(since) + "Z";
  const std::string iso_until = iso_text(until) + "Z";

  const auto search = [&](const std::string& label, const std::string& query) {
    return or_empty(
        guard.safe(label, [&] { return _search_issues(query); }).value_or(std::nullopt));
  };

  std::vector<ActivityEntry> authored;
  for (const json& hit :
       search("PRs authored", "author:" + username + " type:pr created:" + dates)) {
    authored.push_back(pull_request_entry(hit));
  }

  std::vector<ActivityEntry> reviewed;
  for (const json& hit :
       search("PRs reviewed", "reviewed-by:" + username + " type:pr updated:" + dates)) {
    reviewed.push_back(review_entry(hit));
  }

  KeyedMerge<IssueRecord> issues;
  for (const IssueQuery& step : issue_queries) {
    const std::string role(step.role);
    const std::string query = std::string(step.qualifier) + ":" + username + " type:issue " +
                              std::string(step.date_field) + ":" + dates;
    for (const json& hit : search("issues (" + role + ")", query)) {
      const IssueRecord record = issue_record(hit);
      issues.add(record.url, role, [&] { return record; });
    }
  }
  std::vector<ActivityEntry> issue_entries;
  for (const auto& [issue, roles] : issues.records()) {
    issue_entries.push_back(issue_entry(issue, roles));
  }

  std::vector<ActivityEntry> repositories;
  std::vector<const json*> active_repos;
  const json repos =
      or_empty(guard.safe("repositories", [&] { return _get_user_repos(username); }));
  for (const json& repo : repos) {
    const OptionalDateTime pushed =
        parse_json_timestamp(default_if_missing(repo, "pushed_at", nullptr));
    if (!in_window(pushed, since, until)) {
      continue;
    }
    repositories.push_back(repository_entry(repo, *pushed));
    active_repos.push_back(&repo);
  }

  std::vector<DatedCommit> all_commits;
  const std::size_t selected = std::min(active_repos.size(), MAX_COMMIT_LISTINGS);
  for (std::size_t i = 0; i < selected; ++i) {
    // Only a text names a repository; the shown form of anything else would
    // make up an address.
    const json full_name_value = default_if_missing(*active_repos[i], "full_name", "");
    if (!full_name_value.is_string()) {
      continue;
    }
    const std::string& full_name = full_name_value.get_ref<const std::string&>();
    const auto slash = full_name.find('/');
    if (slash == std::string::npos || slash + 1 == full_name.size()) {
      continue;
    }
    const std::string owner = full_name.substr(0, slash);
    const std::string repo_name = full_name.substr(slash + 1);
    const json commits = or_empty(guard.safe("commits (" + full_name + ")", [&] {
      return _get_commits(owner, repo_name, username, iso_since, iso_until);
    }));
    for (const json& commit : commits) {
      all_commits.push_back({commit_date(commit), commit_entry(full_name, commit)});
    }
  }
  sort_newest_first(all_commits, [](const DatedCommit& commit) { return commit.date; });
  std::vector<ActivityEntry> commit_entries;
  commit_entries.reserve(all_commits.size());
  for (DatedCommit& commit : all_commits) {
    commit_entries.push_back(std::move(commit.entry));
  }

  if (!_token || _token->empty()) {
    guard.add_warning_first(std::string(MISSING_TOKEN_WARNING));
  }
  return ActivityReport{
      .source = name(),
      .username = username,
      .since = since,
      .until = until,
      .sections = {{"Pull requests authored", std::move(authored)},
                   {"Pull requests reviewed", std::move(reviewed)},
                   {"Issues", std::move(issue_entries)},
                   {"Repositories modified", std::move(repositories)},
                   {"Commits pushed", std::move(commit_entries)}},
      .warnings = guard.warnings(),
      .note = std::nullopt,
  };
}

} // namespace plovrin::sources::github
