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

EntryData proposal_data(const MergeProposal& proposal, EntryKind kind, OptionalDateTime date) {
  return {
      .kind = kind,
      .title = merge_proposal_title(proposal),
      .url = given(proposal.web_link, NO_LINK),
      .date = date,
      .status = given(proposal.queue_status, UNKNOWN_STATUS),
  };
}

std::string bug_headline(const BugRef& bug) {
  return "[#" + (bug.bug_id ? std::to_string(*bug.bug_id) : "?") + "] " + bug.title;
}

EntryData bug_data(const BugRef& bug, EntryKind kind, OptionalDateTime date) {
  return {
      .kind = kind,
      .title = bug.title,
      .url = given(bug.web_link, BUG_TRACKER_ROOT),
      .date = date,
      .repository = bug.task.target,
      .number = bug.bug_id,
      .reference = bug_reference(bug.bug_id),
      .status = bug.task.status,
      .importance = bug.task.importance,
  };
}

} // namespace

std::string merge_proposal_headline(const MergeProposal& proposal) {
  return "[" + proposal.queue_status + "] " + merge_proposal_title(proposal);
}

plovrin::ActivityEntry merge_proposal_entry(const MergeProposal& proposal,
                                            EntryKind kind,
                                            OptionalDateTime date,
                                            EntryLine dates) {
  return make_entry(proposal_data(proposal, kind, date),
                    {merge_proposal_headline(proposal), std::move(dates), proposal.web_link});
}

EntryLine proposal_dates(const MergeProposal& proposal) {
  return join_facts(
      {"created " + fmt_date(proposal.date_created), "merged " + fmt_date(proposal.date_merged)});
}

plovrin::ActivityEntry merged_proposal_entry(const MergeProposal& proposal) {
  EntryData data = proposal_data(proposal, EntryKind::merge, proposal.date_merged);
  data.merged = proposal.date_merged;
  return make_entry(
      std::move(data),
      {merge_proposal_headline(proposal), proposal_dates(proposal), proposal.web_link});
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
  EntryData data = bug_data(bug, EntryKind::bug, bug.date_last_updated);
  data.roles = role_names(roles);
  return make_entry(std::move(data),
                    {bug_headline(bug),
                     join_facts({role_list(roles),
                                 "created " + fmt_date(bug.date_created),
                                 "updated " + fmt_date(bug.date_last_updated)}),
                     bug.web_link});
}

plovrin::ActivityEntry comment_entry(const BugRef& bug, const BugComments& comments) {
  EntryData data = bug_data(bug, EntryKind::comment, comments.latest);
  data.comments = comments.count;
  const std::string count =
      std::to_string(comments.count) + (comments.count == 1 ? " comment" : " comments");
  return make_entry(
      std::move(data),
      {bug_headline(bug), join_facts({count, "last " + fmt_date(comments.latest)}), bug.web_link});
}

plovrin::ActivityEntry fix_entry(const BugRef& bug, DateTime since, DateTime until) {
  const BugTask& task = bug.task;
  std::vector<std::string> facts;
  OptionalDateTime date;
  for (const auto& [act, when] : {std::pair{"fix committed ", task.date_fix_committed},
                                  std::pair{"fix released ", task.date_fix_released}}) {
    if (in_window(when, since, until)) {
      facts.push_back(act + fmt_date(when));
      if (!date || *date < *when) {
        date = when;
      }
    }
  }
  for (const auto& fact : {task.status, task.importance, task.target}) {
    facts.push_back(fact.value_or("—"));
  }
  EntryData data = bug_data(bug, EntryKind::fix, date);
  // The task's own page: a bug fixed in several places has one entry each.
  if (task.web_link) {
    data.url = task.web_link;
  }
  const std::string address = task.web_link.value_or(bug.web_link);
  return make_entry(std::move(data), {bug_headline(bug), join_facts(std::move(facts)), address});
}

plovrin::ActivityEntry upload_entry(const SourcePublication& upload, const Ppa& ppa) {
  const std::string title =
      upload.version ? upload.package + " " + *upload.version : upload.package;
  const std::string address = upload.web_link.value_or(ppa.web_link.value_or(NO_LINK));
  return make_entry(
      {
          .kind = EntryKind::upload,
          .title = title,
          .url = given(address, NO_LINK),
          .date = upload.date_created,
          .repository = ppa.reference,
          .roles = role_names(upload.roles),
          .status = upload.status,
      },
      {title,
       join_facts({ppa.reference,
                   upload.series.value_or("—"),
                   upload.status.value_or("—"),
                   role_list(upload.roles) + " " + fmt_date(upload.date_created)}),
       address});
}

} // namespace plovrin::sources::launchpad
