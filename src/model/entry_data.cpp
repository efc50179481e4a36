#include <model/entry_data.hpp>

namespace plovrin {

std::string_view kind_name(EntryKind kind) {
  switch (kind) {
  case EntryKind::pull_request:
    return "pull-request";
  case EntryKind::pull_request_review:
    return "pull-request-review";
  case EntryKind::issue:
    return "issue";
  case EntryKind::repository:
    return "repository";
  case EntryKind::commit:
    return "commit";
  case EntryKind::merge_request:
    return "merge-request";
  case EntryKind::approval:
    return "approval";
  case EntryKind::push:
    return "push";
  case EntryKind::merge_proposal:
    return "merge-proposal";
  case EntryKind::review_request:
    return "review-request";
  case EntryKind::review:
    return "review";
  case EntryKind::git_repository:
    return "git-repository";
  case EntryKind::bug:
    return "bug";
  case EntryKind::comment:
    return "comment";
  case EntryKind::merge:
    return "merge";
  case EntryKind::close:
    return "close";
  case EntryKind::fix:
    return "fix";
  case EntryKind::contributions:
    return "contributions";
  case EntryKind::upload:
    return "upload";
  case EntryKind::closed_by_upload:
    return "closed-by-upload";
  }
  return "unknown";
}

} // namespace plovrin
