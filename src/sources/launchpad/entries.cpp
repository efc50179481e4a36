#include <sources/launchpad/entries.hpp>
#include <sources/toolkit/dates.hpp>
#include <util/text.hpp>

#include <utility>

namespace plovrin::sources::launchpad {

namespace {

// The first line of the trimmed commit message.
std::string merge_proposal_title(const MergeProposal& proposal) {
  constexpr const char* missing = "(no commit message)";
  const std::string message = util::trim(proposal.commit_message.value_or(missing));
  // A message of white space alone says no more than a missing one.
  return message.empty() ? missing : util::first_line(message);
}

// A value as the service gave it: the stand-in shown for a missing one is no
// value.
std::string given(const std::string& value, const char* stand_in) {
  return value == stand_in ? std::string() : value;
}

} // namespace

std::string merge_proposal_headline(const MergeProposal& proposal) {
  return "[" + proposal.queue_status + "] " + merge_proposal_title(proposal);
}

plovrin::ActivityEntry merge_proposal_entry(const MergeProposal& proposal,
                                            EntryKind kind,
                                            OptionalDateTime date,
                                            EntryLine dates) {
  return make_entry(
      {
          .kind = kind,
          .title = merge_proposal_title(proposal),
          .url = given(proposal.web_link, NO_LINK),
          .date = date,
          .status = given(proposal.queue_status, UNKNOWN_STATUS),
      },
      {merge_proposal_headline(proposal), std::move(dates), proposal.web_link});
}

plovrin::ActivityEntry repository_entry(const GitRepository& repository) {
  const std::string title =
      repository.display_name.value_or(repository.name.value_or(repository.web_link));
  return make_entry(
      {
          .kind = EntryKind::git_repository,
          .title = title,
          .url = given(repository.web_link, NO_LINK),
          .date = repository.date_last_modified,
          .branch = repository.default_branch,
      },
      {title,
       join_facts({"default branch " + repository.default_branch.value_or("—"),
                   "last modified " + fmt_date(repository.date_last_modified)}),
       repository.web_link});
}

plovrin::ActivityEntry bug_entry(const BugRef& bug, const RoleSet& roles) {
  const std::string number = bug.bug_id ? std::to_string(*bug.bug_id) : "?";
  return make_entry(
      {
          .kind = EntryKind::bug,
          .title = bug.title,
          .url = given(bug.web_link, BUG_TRACKER_ROOT),
          .date = bug.date_last_updated,
          .repository = bug.task.target,
          .number = bug.bug_id,
          .roles = role_names(roles),
          .status = bug.task.status,
          .importance = bug.task.importance,
      },
      {"[#" + number + "] " + bug.title,
       join_facts({role_list(roles),
                   "created " + fmt_date(bug.date_created),
                   "updated " + fmt_date(bug.date_last_updated)}),
       bug.web_link});
}

} // namespace plovrin::sources::launchpad
