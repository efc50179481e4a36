#pragma once

#include <model/datetime.hpp>
#include <model/entry_data.hpp>
#include <sources/launchpad/bug_comments.hpp>
#include <sources/launchpad/records.hpp>
#include <sources/toolkit/entries.hpp>

#include <string>

namespace plovrin::sources::launchpad {

// "[{queue_status}] {first line of the trimmed commit message}".
std::string merge_proposal_headline(const MergeProposal& proposal);

// A merge proposal as an entry of `kind` (authored, review requested or
// reviewed): its headline, the dates that put it in the window and its link.
// `date` is the one of those that selected it.
plovrin::ActivityEntry merge_proposal_entry(const MergeProposal& proposal,
                                            EntryKind kind,
                                            OptionalDateTime date,
                                            EntryLine dates);

// "created {date} · merged {date}": the dates of a proposal the person made.
EntryLine proposal_dates(const MergeProposal& proposal);

// A merge proposal merged in the window: as authored, dated by its merge.
plovrin::ActivityEntry merged_proposal_entry(const MergeProposal& proposal);

// A git repository: its name, default branch, last change and link.
plovrin::ActivityEntry repository_entry(const GitRepository& repository);

// A bug: "[#number] title", the person's roles, its dates and link. Its date
// is the last update, which selected it whatever the role.
plovrin::ActivityEntry bug_entry(const BugRef& bug, const RoleSet& roles);

// A bug the person commented on: "[#number] title", the number of the
// person's comments in the window and the last of them, its link.
plovrin::ActivityEntry comment_entry(const BugRef& bug, const BugComments& comments);

// A bug task whose fix the window saw: "[#number] title", which of fix
// committed and fix released fell in the window, the task's status,
// importance and target, and the task's link. Its date is the later act.
plovrin::ActivityEntry fix_entry(const BugRef& bug, DateTime since, DateTime until);

// A source package the person uploaded to `ppa`: "{package} {version}", the
// PPA, the series (a PPA publishes to the release pocket alone), the status, the person's part and
// the day, and the publication's link (the PPA's when it has none).
plovrin::ActivityEntry upload_entry(const SourcePublication& upload, const Ppa& ppa);

} // namespace plovrin::sources::launchpad
