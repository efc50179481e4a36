#pragma once

#include <model/activity_entry.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources {

using RoleSet = std::set<std::string>;

// The entry of those lines, the headline first, and of the data they were
// made from. Every text, fact or data, is made terminal text, as most of them
// come from a service, so every layout shows the same cleaned text; an
// optional text left empty is no fact and is dropped.
ActivityEntry make_entry(EntryData data, std::vector<EntryLine> lines);

// "owner/repo#7", "group/project!7": the item `number` of `repository` as
// its service writes a reference to it from anywhere; nothing when either
// is unknown.
std::optional<std::string> qualified_reference(const std::optional<std::string>& repository,
                                               std::string_view mark,
                                               const std::optional<long long>& number);

// "bug 1066010": a bug tracker's own name for one of its bugs, which no code
// host reads as a reference to an item of its own; nothing without a number.
std::optional<std::string> bug_reference(const std::optional<long long>& number);

// One line of several facts, shown side by side.
EntryLine join_facts(std::vector<std::string> facts);

// The roles in code-point order, joined by "/".
std::string role_list(const RoleSet& roles);

// The roles in code-point order, as a list.
std::vector<std::string> role_names(const RoleSet& roles);

// The date that put an issue found by role searches in the window: the search
// for what the person reported asks by creation, the others by last update.
OptionalDateTime selecting_date(const RoleSet& roles,
                                const OptionalDateTime& created,
                                const OptionalDateTime& updated);

} // namespace plovrin::sources
