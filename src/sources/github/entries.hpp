#pragma once

#include <model/datetime.hpp>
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

} // namespace plovrin::sources::github
