#include <sources/launchpad/commented_bugs.hpp>
#include <sources/launchpad/entries.hpp>
#include <sources/launchpad/failure_description.hpp>
#include <sources/launchpad/fixed_tasks.hpp>
#include <sources/launchpad/item_entries.hpp>
#include <sources/launchpad/json_list.hpp>
#include <sources/launchpad/merged_proposals.hpp>
#include <sources/launchpad/operations.hpp>
#include <sources/launchpad/ppa_uploads.hpp>
#include <sources/launchpad/readers.hpp>
#include <sources/launchpad/records.hpp>
#include <sources/launchpad/service.hpp>
#include <sources/launchpad/source.hpp>
#include <sources/toolkit/chosen_sections.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/entries.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/toolkit/merge.hpp>

namespace plovrin::sources::launchpad {

namespace {

constexpr const char* NOTE = "Note: commit-level history is not exposed by the Launchpad REST API; "
                             "read the branch directly (bzr/git) for per-commit activity.";

std::string bug_key(const Resource& bug, const BugRef& record) {
  if (auto link = text_attribute(bug, "web_link")) {
    return *link;
  }
  if (record.bug_id) {
    return "bug-" + std::to_string(*record.bug_id);
  }
  // Without a number or a link, the service's own address keeps bugs apart.
  return "bug-?" + bug.location();
}

} // namespace

Findings LaunchpadSource::collect(const std::vector<std::string>& users,
                                  const Window& window,
                                  const SectionChoice& choice) {
  const ShownZone in_zone(window.zone);
  // One user: the service takes no more.
  const std::string& username = users.front();
  const DateTime since = window.since;
  const DateTime until = window.until;
  const Resource person = get_person(username);
  const auto link = text_attribute(person, "self_link");
  const nlohmann::json person_link = link ? nlohmann::json(*link) : nlohmann::json(nullptr);
  const std::string since_text = iso_text(since);
  const std::string until_text = iso_text(until);
  Guard guard(describe_launchpad_failure);
  const auto within_window = [&](const OptionalDateTime& value) {
    return in_window(value, since, until);
  };

  ChosenSections chosen(service().sections(), choice);
  if (chosen.wants("authored")) {
    std::vector<plovrin::ActivityEntry> authored;
    if (const auto proposals = guard.safe("merge proposals", [&] {
          return get_merge_proposals(*web_service_,
                                     person,
                                     {{"created_since", since_text},
                                      {"created_before", until_text},
                                      {"status", json_list(MERGE_PROPOSAL_STATUSES)}});
        })) {
      for (const Resource& item : *proposals) {
        const auto read = guard.safe(item_label("merge proposals", "merge proposal", item),
                                     [&] { return read_merge_proposal(item); });
        if (!read) {
          continue;
        }
        const MergeProposal& proposal = *read;
        authored.push_back(merge_proposal_entry(
            proposal, EntryKind::merge_proposal, proposal.date_created, proposal_dates(proposal)));
      }
    }
    chosen.fill("authored", std::move(authored));
  }

  // The review requests feed both the requests received and the reviews performed.
  std::vector<plovrin::ActivityEntry> requested;
  std::vector<plovrin::ActivityEntry> reviewed;
  if (chosen.wants("requested") || chosen.wants("reviewed")) {
    if (const auto proposals = guard.safe("review requests", [&] {
          return get_requested_reviews(
              *web_service_, person, {{"status", json_list(MERGE_PROPOSAL_STATUSES)}});
        })) {
      for (const Resource& item : *proposals) {
        const auto read = guard.safe(item_label("review requests", "merge proposal", item),
                                     [&] { return read_merge_proposal(item); });
        if (!read) {
          continue;
        }
        const MergeProposal& proposal = *read;
        if (within_window(proposal.date_review_requested)) {
          requested.push_back(
              merge_proposal_entry(proposal,
                                   EntryKind::review_request,
                                   proposal.date_review_requested,
                                   "requested " + fmt_date(proposal.date_review_requested)));
        }
        if (within_window(proposal.date_reviewed)) {
          reviewed.push_back(merge_proposal_entry(proposal,
                                                  EntryKind::review,
                                                  proposal.date_reviewed,
                                                  "reviewed " + fmt_date(proposal.date_reviewed)));
        }
      }
    }
  }
  chosen.fill("requested", std::move(requested));
  chosen.fill("reviewed", std::move(reviewed));

  if (chosen.wants("repositories")) {
    std::vector<plovrin::ActivityEntry> repositories;
    if (const auto found = guard.safe("git repositories", [&] {
          return get_repositories(*web_service_,
                                  {{"target", person_link}, {"modified_since_date", since_text}});
        })) {
      for (const Resource& item : *found) {
        const auto repository = guard.safe(item_label("git repositories", "git repository", item),
                                           [&] { return read_git_repository(item); });
        if (repository &&
            (!repository->date_last_modified || within_window(repository->date_last_modified))) {
          repositories.push_back(repository_entry(*repository));
        }
      }
    }
    chosen.fill("repositories", std::move(repositories));
  }

  if (chosen.wants("bugs")) {
    KeyedMerge<BugRef> bugs;
    const auto collect_bug_tasks = [&](const std::string& role, Arguments arguments) {
      arguments.emplace_back("status", json_list(BUG_TASK_STATUSES));
      const std::string label = "bugs (" + role + ")";
      const auto tasks =
          guard.safe(label, [&] { return search_tasks(*web_service_, person, arguments); });
      if (!tasks) {
        return;
      }
      web_service_->read_ahead(links_of(*tasks, "bug"));
      for (const Resource& task : *tasks) {
        // A bug that cannot be read is left out alone; the other bugs stay.
        const auto found =
            guard.safe(label + ": bug link " + task.link("bug").value_or(""),
                       [&]() -> std::optional<std::pair<std::string, BugRef>> {
                         const auto bug = bug_of(task);
                         if (!bug || !within_window(date_attribute(*bug, "date_last_updated"))) {
                           return std::nullopt;
                         }
                         BugRef record = read_bug(*bug, role);
                         record.task = read_bug_task(task);
                         std::string key = bug_key(*bug, record);
                         return std::pair{std::move(key), std::move(record)};
                       });
        if (found && *found) {
          bugs.add((*found)->first, role, [&] { return (*found)->second; });
        }
      }
    };
    collect_bug_tasks("reported",
                      {{"bug_reporter", person_link},
                       {"created_since", since_text},
                       {"created_before", until_text}});
    collect_bug_tasks("commented",
                      {{"bug_commenter", person_link}, {"modified_since", since_text}});
    collect_bug_tasks("assigned", {{"assignee", person_link}, {"modified_since", since_text}});

    std::vector<plovrin::ActivityEntry> bug_entries;
    for (const auto& found : bugs.records()) {
      bug_entries.push_back(bug_entry(found.item, found.roles));
    }
    chosen.fill("bugs", std::move(bug_entries));
  }

  const std::string person_address = link.value_or(person.location());
  if (chosen.wants("comments")) {
    chosen.fill("comments", commented_bugs(*web_service_, person, person_address, window, guard));
  }
  if (chosen.wants("fixed")) {
    chosen.fill("fixed", fixed_tasks(*web_service_, person, person_address, window, guard));
  }
  if (chosen.wants("merged")) {
    chosen.fill("merged", merged_proposals(*web_service_, person, window, guard));
  }
  if (chosen.wants("ppa-uploads")) {
    chosen.fill("ppa-uploads", ppa_uploads(*web_service_, person, person_address, window, guard));
  }

  return Findings{
      chosen.take(),
      guard.warnings(),
      NOTE,
  };
}

} // namespace plovrin::sources::launchpad
