#pragma once

#include <sources/launchpad/records.hpp>
#include <sources/toolkit/entries.hpp>

#include <string>

namespace plovrin::sources::launchpad {

// "[{queue_status}] {first line of the trimmed commit message}".
std::string _fmt_mp(const MergeProposal& proposal);

// A merge proposal: its headline, the dates that put it in the window and
// its link.
std::string mp_entry(const MergeProposal& proposal, const std::string& dates);

// A git repository: its name, default branch, last change and link.
std::string repository_entry(const GitRepository& repository);

// A bug: "[#number] title", the person's roles, its dates and link.
std::string bug_entry(const BugRef& bug, const RoleSet& roles);

} // namespace plovrin::sources::launchpad
