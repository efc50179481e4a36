#include <sources/launchpad/entries.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/text.hpp>
#include <util/text.hpp>

namespace plovrin::sources::launchpad {

std::string _fmt_mp(const MergeProposal& proposal) {
  constexpr const char* missing = "(no commit message)";
  const std::string message = util::trim(proposal.commit_message.value_or(missing));
  // A message of white space alone says no more than a missing one.
  const std::string line = message.empty() ? missing : first_line(message);
  return "[" + proposal.queue_status + "] " + line;
}

plovrin::ActivityEntry mp_entry(const MergeProposal& proposal, EntryLine dates) {
  return make_entry({_fmt_mp(proposal), std::move(dates), proposal.web_link});
}

plovrin::ActivityEntry repository_entry(const GitRepository& repository) {
  const std::string title =
      repository.display_name.value_or(repository.name.value_or(repository.web_link));
  return make_entry({title,
                     join_facts({"default branch " + repository.default_branch.value_or("—"),
                                 "last modified " + fmt_date(repository.date_last_modified)}),
                     repository.web_link});
}

plovrin::ActivityEntry bug_entry(const BugRef& bug, const RoleSet& roles) {
  const std::string number = bug.bug_id ? std::to_string(*bug.bug_id) : "?";
  return make_entry({"[#" + number + "] " + bug.title,
                     join_facts({role_list(roles),
                                 "created " + fmt_date(bug.date_created),
                                 "updated " + fmt_date(bug.date_last_updated)}),
                     bug.web_link});
}

} // namespace plovrin::sources::launchpad
