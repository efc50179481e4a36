#pragma once

#include <model/activity_entry.hpp>

#include <set>
#include <string>
#include <vector>

namespace plovrin::sources {

using RoleSet = std::set<std::string>;

// The entry of those lines, the headline first; every fact made terminal
// text, as most of them come from a service.
ActivityEntry make_entry(std::vector<EntryLine> lines);

// One line of several facts, shown side by side.
EntryLine join_facts(std::vector<std::string> facts);

// The roles in code-point order, joined by "/".
std::string role_list(const RoleSet& roles);

} // namespace plovrin::sources
