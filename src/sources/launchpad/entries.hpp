#pragma once

#include <sources/launchpad/records.hpp>
#include <sources/toolkit/entries.hpp>

#include <string>

namespace plovrin::sources::launchpad {

// "[{queue_status}] {first line of the trimmed commit message}".
std::string _fmt_mp(const MergeProposal& proposal);

// A merge proposal: its headline, the dates that put it in the window and
// its link.
plovrin::ActivityEntry mp_entry(const MergeProposal& proposal, EntryLine dates);

// A git repository: its name, default branch, last change and link.
plovrin::ActivityEntry repository_entry(const GitRepository& repository);

// A bug: "[#number] title", the person's roles, its dates and link.
plovrin::ActivityEntry bug_entry(const BugRef& bug, const RoleSet& roles);

} // namespace plovrin::sources::launchpad
