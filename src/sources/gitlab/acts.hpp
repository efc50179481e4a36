#pragma once

#include <model/datetime.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace plovrin::sources::gitlab {

// What the person did to an item, as an event tells it.
enum class ActKind { comment, merge, close };

// The issue, merge request or commit an act was done to. Every member has an
// initializer, so a reader names only what it knows.
struct ActTarget {
  nlohmann::json project_id{};
  std::string type{}; // "Issue", "MergeRequest" or "Commit"
  std::optional<long long> iid{};
  std::string sha{}; // a commit's, the only thing that names it
  // As the event carries it; empty when it does not.
  std::string title{};
};

struct Act {
  ActKind kind;
  ActTarget target;
  OptionalDateTime date;
};

// The act an event records: a comment ("commented on", about the note's
// item), a merge ("accepted" on a merge request) or a close ("closed" on an
// issue or merge request). Nothing for any other event, or one whose item
// cannot be named.
std::optional<Act> act_of(const nlohmann::json& event);

// The mark between a project path and an item's number: "!" for a merge
// request, "#" for an issue, "@" before a commit's sha.
std::string item_mark(const std::string& type);

// The part of an item's web address after "/-/": "merge_requests",
// "issues" or "commit"; empty for any other type.
std::string item_slug(const std::string& type);

// "{path}{mark}{iid or sha}": one item across events and listings.
std::string item_reference(const std::string& path, const ActTarget& target);

} // namespace plovrin::sources::gitlab
