#pragma once

#include <set>
#include <string>
#include <vector>

namespace plovrin::sources {

using RoleSet = std::set<std::string>;

// Joins the lines of one entry: the first indented by two blanks, the others
// by four, with no trailing line break.
std::string make_entry(const std::vector<std::string>& lines);

// Facts on one line, separated by " · ".
std::string join_facts(const std::vector<std::string>& facts);

// The roles in code-point order, joined by "/".
std::string role_list(const RoleSet& roles);

} // namespace plovrin::sources
