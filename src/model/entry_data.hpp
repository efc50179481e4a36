#pragma once

#include <model/datetime.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin {

// What an entry stands for, the same across services where the thing is the
// same.
enum class EntryKind {
  pull_request,
  pull_request_review,
  issue,
  repository,
  commit,
  merge_request,
  approval,
  push,
  merge_proposal,
  review_request,
  review,
  git_repository,
  bug,
  // What the person did to an item, selected by the day they did it.
  comment,
  merge,
  close,
  fix,
  contributions,
  // A source package the person uploaded, and a bug such an upload closed.
  upload,
  closed_by_upload,
};

// The kind as formats for scripts name it: "pull-request", "merge-proposal"…
std::string_view kind_name(EntryKind kind);

// The values an entry was built from, for formats that show it as data
// rather than as finished text. A fact the entry does not have stays empty;
// texts are already fit for a terminal. Every member has an initializer, so
// a source names only the facts it has.
struct EntryData {
  EntryKind kind = EntryKind::issue;
  std::string title{};
  std::optional<std::string> url{};
  // The instant the entry shows (the one the window selected it by).
  OptionalDateTime date{};
  // GitHub full name, GitLab project path, Launchpad target, Debian package.
  std::optional<std::string> repository{};
  // Issue, pull request, merge request or bug number.
  std::optional<std::int64_t> number{};
  // How the item is named among all of its service's items, for layouts that
  // show the name and link it to the item: "owner/repo#7", "group/project!7",
  // "bug 1066010". Scripts have `repository` and `number`; JSON leaves it out.
  std::optional<std::string> reference{};
  std::optional<std::string> state{};
  std::vector<std::string> roles{};
  std::optional<std::string> branch{};
  std::optional<std::string> sha{};
  std::optional<std::int64_t> commits{};
  std::optional<std::string> status{};
  std::optional<std::string> importance{};
  std::optional<std::string> reviewer{};
  std::optional<std::string> vote{};
  // Comments the person wrote on the item in the window.
  std::optional<std::int64_t> comments{};
  // When the item was merged or closed, where the source knows it.
  OptionalDateTime merged{};
  OptionalDateTime closed{};
  // A package upload: the suite it went to, whether it was a non-maintainer
  // upload, and who else had a hand in it when the person only prepared or
  // only signed it.
  std::optional<std::string> distribution{};
  std::optional<bool> nmu{};
  std::optional<std::string> sponsored_for{};
  std::optional<std::string> sponsored_by{};

  friend bool operator==(const EntryData&, const EntryData&) = default;
};

} // namespace plovrin
