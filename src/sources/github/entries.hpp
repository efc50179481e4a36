#pragma once

#include <model/datetime.hpp>
#include <sources/github/event_item.hpp>
#include <sources/toolkit/entries.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace plovrin::sources::github {

using nlohmann::json;

// A pull request the person authored: "[merged]" whenever the service gives a
// merge time, whatever its state says. Its date is its creation, which the
// search selected it by.
ActivityEntry pull_request_entry(const json& hit);

// A pull request the person reviewed, in the state the service gives it; its
// date is its last update, which the search selected it by.
ActivityEntry review_entry(const json& hit);

// What the first search to find an issue knew about it.
struct IssueRecord {
  std::string shown_number; // whatever the service sent, as text
  std::optional<long long> number;
  std::string title;
  std::string url;
  std::string repository;
  std::string state;
  OptionalDateTime created;
  OptionalDateTime updated;
};

IssueRecord issue_record(const json& hit);
// Its date is the creation for an issue the person reported, which that
// search selected it by, and the last update otherwise.
ActivityEntry issue_entry(const IssueRecord& issue, const RoleSet& roles);

// A repository pushed to at `pushed`.
ActivityEntry repository_entry(const json& repo, DateTime pushed);

// The author date of a commit (`commit.author.date`), or nothing.
OptionalDateTime commit_date(const json& commit);

// Its date is the author date; its sha the full one.
ActivityEntry commit_entry(const std::string& full_name, const json& commit);

// When a pull request a search found was merged (`pull_request.merged_at`).
OptionalDateTime merge_time(const json& hit);

// A pull request of the person's that was merged; its date is the merge.
ActivityEntry merge_entry(const json& hit);

// A review the person gave, from its event: the state as words
// ("changes requested") is its vote, the event's time its date.
ActivityEntry given_review_entry(const json& event);

// An issue or pull request the person commented on: the count of the
// person's comments in the window, and the latest of them, its date.
ActivityEntry comment_entry(const TalliedItem& commented);

// An issue or pull request a commenter search found: no count, and its date
// is its last update, which the search selected it by.
ActivityEntry commented_hit_entry(const json& hit);

// An issue the person closed at `closed`.
ActivityEntry close_entry(const EventItem& issue, DateTime closed);

// One repository of the person's commit contributions: its
// `repository.nameWithOwner` and `repository.url`, and its
// `contributions.totalCount` commits. It has no date of its own.
ActivityEntry contributions_entry(const json& by_repository);

} // namespace plovrin::sources::github
