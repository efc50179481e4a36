#include <sources/launchpad/readers.hpp>
#include <sources/launchpad/records.hpp>

#include <string_view>
#include <utility>

namespace plovrin::sources::launchpad {

namespace {

// The last segment of a link's path: the name of a distribution series.
std::optional<std::string> last_segment(const std::optional<std::string>& link) {
  if (!link) {
    return std::nullopt;
  }
  std::string_view path = *link;
  while (path.ends_with('/')) {
    path.remove_suffix(1);
  }
  const std::string_view segment = path.substr(path.rfind('/') + 1);
  return segment.empty() ? std::nullopt : std::optional<std::string>(segment);
}

} // namespace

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

Ppa read_ppa(const Resource& archive) {
  return Ppa{
      .reference = text_attribute(archive, "reference")
                       .value_or(text_attribute(archive, "name").value_or(archive.location())),
      .web_link = text_attribute(archive, "web_link"),
  };
}

SourcePublication read_source_publication(const Resource& publication,
                                          const std::string& person_link) {
  SourcePublication record{
      .package = text_attribute(publication, "source_package_name").value_or("(unnamed)"),
      .version = text_attribute(publication, "source_package_version"),
      .series = last_segment(publication.link("distro_series")),
      .status = text_attribute(publication, "status"),
      .date_created = date_attribute(publication, "date_created"),
      .web_link = text_attribute(publication, "web_link"),
  };
  for (const auto& [link, role] : {std::pair{"creator", "created"},
                                   std::pair{"package_signer", "signed"},
                                   std::pair{"sponsor", "sponsored"}}) {
    if (publication.link(link) == person_link) {
      record.roles.insert(role);
    }
  }
  return record;
}

} // namespace plovrin::sources::launchpad
