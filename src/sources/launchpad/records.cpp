#include <sources/launchpad/readers.hpp>
#include <sources/launchpad/records.hpp>

namespace plovrin::sources::launchpad {

MergeProposal read_merge_proposal(const Resource& proposal) {
  MergeProposal record;
  record.web_link = text_attribute(proposal, "web_link").value_or(NO_LINK);
  record.commit_message = text_attribute(proposal, "commit_message");
  record.queue_status = text_attribute(proposal, "queue_status").value_or(UNKNOWN_STATUS);
  record.date_created = date_attribute(proposal, "date_created");
  record.date_merged = date_attribute(proposal, "date_merged");
  record.date_review_requested = date_attribute(proposal, "date_review_requested");
  record.date_reviewed = date_attribute(proposal, "date_reviewed");
  return record;
}

GitRepository read_git_repository(const Resource& repository) {
  GitRepository record;
  record.web_link = text_attribute(repository, "web_link").value_or(NO_LINK);
  record.name = text_attribute(repository, "name");
  record.display_name = text_attribute(repository, "display_name");
  record.default_branch = text_attribute(repository, "default_branch");
  record.date_last_modified = date_attribute(repository, "date_last_modified");
  record.date_last_scanned = date_attribute(repository, "date_last_scanned");
  return record;
}

BugRef read_bug(const Resource& bug, const std::string& role) {
  BugRef record;
  record.bug_id = number_attribute(bug, "id");
  record.title = text_attribute(bug, "title").value_or("(untitled)");
  record.web_link = text_attribute(bug, "web_link").value_or(BUG_TRACKER_ROOT);
  record.date_created = date_attribute(bug, "date_created");
  record.date_last_updated = date_attribute(bug, "date_last_updated");
  record.roles = RoleSet{role};
  return record;
}

BugTask read_bug_task(const Resource& task) {
  return BugTask{
      .target = text_attribute(task, "bug_target_name"),
      .status = text_attribute(task, "status"),
      .importance = text_attribute(task, "importance"),
      .web_link = text_attribute(task, "web_link"),
      .date_fix_committed = date_attribute(task, "date_fix_committed"),
      .date_fix_released = date_attribute(task, "date_fix_released"),
  };
}

} // namespace plovrin::sources::launchpad
