#pragma once

#include <model/datetime.hpp>
#include <sources/launchpad/resource.hpp>
#include <sources/toolkit/entries.hpp>

#include <array>
#include <optional>
#include <string>

namespace plovrin::sources::launchpad {

// The queue statuses of a merge proposal, as the service names them.
inline constexpr std::array<const char*, 8> MERGE_PROPOSAL_STATUSES{
    "Work in progress",
    "Needs review",
    "Approved",
    "Rejected",
    "Merged",
    "Code failed to merge",
    "Queued",
    "Superseded",
};

// Every status of a bug task: without an explicit list the service returns
// open tasks only, and a bug closed during the week would be missed.
inline constexpr std::array<const char*, 13> BUG_TASK_STATUSES{
    "New",
    "Incomplete",
    "Opinion",
    "Invalid",
    "Won't Fix",
    "Expired",
    "Confirmed",
    "Triaged",
    "In Progress",
    "Deferred",
    "Fix Committed",
    "Fix Released",
    "Does Not Exist",
};

// The two statuses an incomplete task is stored as. The service's search
// takes them besides "Incomplete", and some of its versions matched stored
// incomplete tasks only by these.
inline constexpr std::array<const char*, 2> INCOMPLETE_TASK_STATUSES{
    "Incomplete (with response)",
    "Incomplete (without response)",
};

// Shown for a bug that the service gives without a link of its own.
inline constexpr const char* BUG_TRACKER_ROOT = "https://bugs.launchpad.net/";

// Shown for a merge proposal or repository without a link, and for a merge
// proposal without a status.
inline constexpr const char* NO_LINK = "(no link)";
inline constexpr const char* UNKNOWN_STATUS = "unknown";

struct MergeProposal {
  std::string web_link;
  std::optional<std::string> commit_message;
  std::string queue_status;
  OptionalDateTime date_created;
  OptionalDateTime date_merged;
  OptionalDateTime date_review_requested;
  OptionalDateTime date_reviewed;
};

struct GitRepository {
  std::string web_link;
  std::optional<std::string> name;
  std::optional<std::string> display_name;
  std::optional<std::string> default_branch;
  OptionalDateTime date_last_modified;
  OptionalDateTime date_last_scanned;
};

// Where a bug is tracked, as the task that found it says: the project or
// package, the bug's status and importance there, the task's page and when
// its fix was committed and released. Every member has an initializer, so a
// task names only the facts it has.
struct BugTask {
  std::optional<std::string> target{};
  std::optional<std::string> status{};
  std::optional<std::string> importance{};
  std::optional<std::string> web_link{};
  OptionalDateTime date_fix_committed{};
  OptionalDateTime date_fix_released{};
};

struct BugRef {
  std::optional<long long> bug_id;
  std::string title;
  std::string web_link;
  OptionalDateTime date_created;
  OptionalDateTime date_last_updated;
  RoleSet roles;
  BugTask task;
};

// One of the person's PPAs, named as Launchpad references it: "~owner/ubuntu/name".
struct Ppa {
  std::string reference{};
  std::optional<std::string> web_link{};
};

// A source package published in a PPA, and the person's part in it: "created",
// "signed" or "sponsored"; no part when someone else uploaded it.
struct SourcePublication {
  std::string package{};
  std::optional<std::string> version{};
  std::optional<std::string> series{};
  std::optional<std::string> status{};
  OptionalDateTime date_created{};
  std::optional<std::string> web_link{};
  RoleSet roles{};
};

MergeProposal read_merge_proposal(const Resource& proposal);
GitRepository read_git_repository(const Resource& repository);
BugRef read_bug(const Resource& bug, const std::string& role);
// The task's own plain members: reading them makes no request.
BugTask read_bug_task(const Resource& task);
Ppa read_ppa(const Resource& archive);
// The publication's own members: its links are compared with `person_link`,
// never followed, so reading it makes no request.
SourcePublication read_source_publication(const Resource& publication,
                                          const std::string& person_link);

} // namespace plovrin::sources::launchpad
