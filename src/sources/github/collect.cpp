#include <model/window.hpp>
#include <sources/github/contributions.hpp>
#include <sources/github/entries.hpp>
#include <sources/github/event_sections.hpp>
#include <sources/github/event_stream.hpp>
#include <sources/github/failure_description.hpp>
#include <sources/github/search_range.hpp>
#include <sources/github/service.hpp>
#include <sources/github/source.hpp>
#include <sources/github/token.hpp>
#include <sources/toolkit/chosen_sections.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/toolkit/listing.hpp>
#include <sources/toolkit/merge.hpp>
#include <sources/toolkit/order.hpp>
#include <util/text.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plovrin::sources::github {

namespace {

constexpr std::size_t MAX_COMMIT_LISTINGS = 20;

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

// The objects of the list a query yielded; none when it failed or had nothing.
// An array's items are moved out, never copied.
std::vector<json> objects_of(Guard& guard, const std::string& label, std::optional<json> result) {
  std::vector<json> items;
  if (result) {
    items = result->is_array() ? std::move(result->get_ref<json::array_t&>())
                               : result->get<std::vector<json>>();
  }
  return objects_only(guard, label, std::move(items));
}

// A blank ends a search qualifier's value, so the rest of such a name would
// add search terms of its own; a quote cannot be escaped in a search. No
// GitHub login holds either, or anything outside printable ASCII.
bool can_be_login(const std::string& username) {
  return std::all_of(username.begin(), username.end(), [](unsigned char c) {
    return c > ' ' && c < 0x7f && c != '"';
  });
}

} // namespace

Findings GitHubSource::collect(const std::vector<std::string>& users,
                               const Window& window,
                               const SectionChoice& choice) {
  const ShownZone in_zone(window.zone);
  // One user: the service takes no more.
  const std::string& username = users.front();
  const DateTime since = window.since;
  const DateTime until = window.until;
  if (!can_be_login(username)) {
    throw LookupFailure("no GitHub user can be named " + util::quoted(username));
  }
  Guard guard(describe_github_failure);
  const bool has_token = token_.has_value();
  const SearchRange range = search_range(window);
  const std::string& dates = range.text;
  // A search by whole days may hold more than a window that starts or ends
  // within a day; one by instants holds nothing else.
  const auto in_range = [&](const OptionalDateTime& date) {
    return !range.exact || in_window(date, since, until);
  };
  const std::string iso_since = iso_text(since) + "Z";
  const std::string iso_until = iso_text(until) + "Z";

  std::vector<std::string> cut_short;
  const auto search = [&](const std::string& label, const std::string& query) {
    // Every query names the user, so the first one tells a misspelt name.
    auto page = guard.safe(label, [&] {
      try {
        return client_.search_issues(query);
      } catch (const UnsearchableUser&) {
        throw LookupFailure("no GitHub user named " + util::quoted(username));
      }
    });
    if (!page) {
      return std::vector<json>{};
    }
    if (page->incomplete) {
      guard.add_warning(label + ": GitHub's search ran out of time, so the results may be "
                                "incomplete");
    }
    const std::size_t shown = page->items ? page->items->size() : 0;
    if (page->total_count && *page->total_count > shown) {
      cut_short.push_back(label + ": showing " + std::to_string(shown) + " of " +
                          std::to_string(*page->total_count) + " (first page only)");
    }
    return objects_of(guard, label, std::move(page->items));
  };

  ChosenSections chosen(service().sections(), choice);
  if (chosen.wants("authored")) {
    std::vector<ActivityEntry> authored;
    for (const json& hit :
         search("PRs authored", "author:" + username + " type:pr created:" + dates)) {
      if (in_range(date_field(hit, "created_at"))) {
        authored.push_back(pull_request_entry(hit));
      }
    }
    chosen.fill("authored", std::move(authored));
  }

  if (chosen.wants("reviewed")) {
    std::vector<ActivityEntry> reviewed;
    for (const json& hit :
         search("PRs reviewed", "reviewed-by:" + username + " type:pr updated:" + dates)) {
      if (in_range(date_field(hit, "updated_at"))) {
        reviewed.push_back(review_entry(hit));
      }
    }
    chosen.fill("reviewed", std::move(reviewed));
  }

  if (chosen.wants("issues")) {
    KeyedMerge<IssueRecord> issues;
    for (const IssueQuery& step : issue_queries) {
      const std::string role(step.role);
      const std::string query = std::string(step.qualifier) + ":" + username + " type:issue " +
                                std::string(step.date_field) + ":" + dates;
      for (const json& hit : search("issues (" + role + ")", query)) {
        IssueRecord record = issue_record(hit);
        if (in_range(step.date_field == "created" ? record.created : record.updated)) {
          issues.add(record.url, role, [&] { return std::move(record); });
        }
      }
    }
    std::vector<ActivityEntry> issue_entries;
    for (const auto& [issue, roles] : issues.records()) {
      issue_entries.push_back(issue_entry(issue, roles));
    }
    chosen.fill("issues", std::move(issue_entries));
  }

  // The repository listing feeds both sections; the commits are listed per
  // repository it names.
  const bool wants_commits = chosen.wants("commits");
  std::vector<ActivityEntry> repositories;
  std::vector<const json*> active_repos;
  const std::vector<json> repos =
      chosen.wants("repositories") || wants_commits
          ? objects_of(guard,
                       "repositories",
                       guard.safe("repositories", [&] { return client_.user_repos(username); }))
          : std::vector<json>{};
  for (const json& repo : repos) {
    const OptionalDateTime pushed = date_field(repo, "pushed_at");
    if (!in_window(pushed, since, until)) {
      continue;
    }
    repositories.push_back(repository_entry(repo, *pushed));
    active_repos.push_back(&repo);
  }

  chosen.fill("repositories", std::move(repositories));

  std::vector<ActivityEntry> commit_entries;
  const std::size_t selected =
      wants_commits ? std::min(active_repos.size(), MAX_COMMIT_LISTINGS) : 0;
  // The listings of the selected repositories are asked for together.
  std::vector<std::string> full_names;
  std::vector<RepositoryName> listed_repos;
  for (std::size_t i = 0; i < selected; ++i) {
    const auto full_name_field = text_field(*active_repos[i], "full_name");
    if (!full_name_field) {
      continue;
    }
    const std::string& full_name = *full_name_field;
    const auto slash = full_name.find('/');
    if (slash == std::string::npos || slash + 1 == full_name.size()) {
      continue;
    }
    listed_repos.push_back({full_name.substr(0, slash), full_name.substr(slash + 1)});
    full_names.push_back(full_name);
  }
  std::vector<CommitListing> listings =
      client_.commits(listed_repos, username, iso_since, iso_until);
  for (std::size_t i = 0; i < listings.size(); ++i) {
    const std::string& full_name = full_names[i];
    const std::string label = "commits (" + full_name + ")";
    const std::vector<json> commits = objects_of(
        guard, label, guard.safe(label, [&listing = listings[i]] { return listing.take(); }));
    for (const json& commit : commits) {
      commit_entries.push_back(commit_entry(full_name, commit));
    }
  }
  // An entry's date is its commit's author date.
  sort_newest_first(commit_entries, [](const ActivityEntry& entry) { return entry.data.date; });
  chosen.fill("commits", std::move(commit_entries));

  if (chosen.wants("merged")) {
    std::vector<ActivityEntry> merged;
    for (const json& hit :
         search("PRs merged", "type:pr author:" + username + " is:merged merged:" + dates)) {
      // The search goes by whole days; the window may end within one.
      if (in_window(merge_time(hit), since, until)) {
        merged.push_back(merge_entry(hit));
      }
    }
    chosen.fill("merged", std::move(merged));
  }

  // One reading of the event stream serves every section drawn from it.
  if (chosen.wants("reviews") || chosen.wants("comments") || chosen.wants("closed")) {
    std::optional<EventListing> listing =
        guard.safe("event stream", [&] { return client_.user_events(username, since); });
    const std::vector<json> events =
        listing ? objects_only(guard, "event stream", std::move(listing->events))
                : std::vector<json>{};
    chosen.fill("reviews", reviews_given(events, window));
    chosen.fill("closed", issues_closed(events, window));
    const bool complete =
        !listing ||
        reaches_back_to(*listing, since, std::chrono::floor<std::chrono::microseconds>(now_()));
    if (!complete) {
      guard.add_warning(short_stream_warning(*listing, since, chosen.wants("comments")));
    }
    if (complete || !chosen.wants("comments")) {
      chosen.fill("comments", items_commented(events, window));
    } else {
      std::vector<ActivityEntry> commented;
      for (const json& hit : search("comments", "commenter:" + username + " updated:" + dates)) {
        if (in_window(date_field(hit, "updated_at"), since, until)) {
          commented.push_back(commented_hit_entry(hit));
        }
      }
      chosen.fill("comments", std::move(commented));
    }
  }

  if (chosen.wants("contributions")) {
    if (has_token) {
      std::optional<std::vector<json>> found = guard.safe("contributions", [&] {
        return contributed_repositories(client_.graphql(
            CONTRIBUTIONS_QUERY, contributions_variables(username, iso_since, iso_until)));
      });
      std::vector<ActivityEntry> contributions;
      for (const json& repository :
           objects_only(guard, "contributions", found ? std::move(*found) : std::vector<json>{})) {
        contributions.push_back(contributions_entry(repository));
      }
      chosen.fill("contributions", std::move(contributions));
    } else {
      guard.add_warning("contributions: GitHub's GraphQL API needs a token, so this section was "
                        "left empty");
    }
  }

  for (std::string& note : cut_short) {
    guard.add_warning(std::move(note));
  }
  if (wants_commits && active_repos.size() > MAX_COMMIT_LISTINGS) {
    guard.add_warning("commits: listed for " + std::to_string(MAX_COMMIT_LISTINGS) + " of " +
                      std::to_string(active_repos.size()) + " active repositories");
  }
  if (!has_token) {
    guard.add_warning_first(missing_token_warning(root_, configured_token_));
  }
  return Findings{
      .sections = chosen.take(),
      .warnings = guard.warnings(),
      .note = std::nullopt,
  };
}

} // namespace plovrin::sources::github
