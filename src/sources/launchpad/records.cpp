#include <sources/launchpad/readers.hpp>
#include <sources/launchpad/records.hpp>

namespace plovrin::sources::launchpad {

MergeProposal _mp_from(const Entry& proposal) {
  MergeProposal record;
  record.web_link = _attr_str(proposal, "web_link").value_or(NO_LINK);
  record.commit_message = _attr_str(proposal, "commit_message");
  record.queue_status = _attr_str(proposal, "queue_status").value_or(UNKNOWN_STATUS);
  record.date_created = _to_naive_utc(_attr(proposal, "date_created"));
  record.date_merged = _to_naive_utc(_attr(proposal, "date_merged"));
  record.date_review_requested = _to_naive_utc(_attr(proposal, "date_review_requested"));
  record.date_reviewed = _to_naive_utc(_attr(proposal, "date_reviewed"));
  return record;
}

GitRepository _git_repo_from(const Entry& repository) {
  GitRepository record;
  record.web_link = _attr_str(repository, "web_link").value_or(NO_LINK);
  record.name = _attr_str(repository, "name");
  record.display_name = _attr_str(repository, "display_name");
  record.default_branch = _attr_str(repository, "default_branch");
  record.date_last_modified = _to_naive_utc(_attr(repository, "date_last_modified"));
  record.date_last_scanned = _to_naive_utc(_attr(repository, "date_last_scanned"));
  return record;
}

BugRef _bug_from(const Entry& bug, const std::string& role) {
  BugRef record;
  record.bug_id = _attr_int(bug, "id");
  record.title = _attr_str(bug, "title").value_or("(untitled)");
  record.web_link = _attr_str(bug, "web_link").value_or(BUG_TRACKER_ROOT);
  record.date_created = _to_naive_utc(_attr(bug, "date_created"));
  record.date_last_updated = _to_naive_utc(_attr(bug, "date_last_updated"));
  record.roles = RoleSet{role};
  return record;
}

BugTask _task_from(const Entry& task) {
  return BugTask{
      .target = _attr_str(task, "bug_target_name"),
      .status = _attr_str(task, "status"),
      .importance = _attr_str(task, "importance"),
  };
}

} // namespace plovrin::sources::launchpad
