#pragma once

#include <model/activity_entry.hpp>

#include <set>
#include <string>
#include <vector>

namespace plovrin::sources {

using RoleSet = std::set<std::string>;

// The entry of those lines, the headline first, and of the data they were
// made from. Every text, fact or data, is made terminal text, as most of them
// come from a service, so every layout shows the same cleaned text; an
// optional text left empty is no fact and is dropped.
ActivityEntry make_entry(EntryData data, std::vector<EntryLine> lines);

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
