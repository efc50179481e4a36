#include <sources/launchpad/entries.hpp>
#include <sources/launchpad/fixed_tasks.hpp>
#include <sources/launchpad/item_entries.hpp>
#include <sources/launchpad/json_list.hpp>
#include <sources/launchpad/operations.hpp>
#include <sources/launchpad/readers.hpp>
#include <sources/launchpad/records.hpp>
#include <sources/toolkit/dates.hpp>

#include <algorithm>
#include <iterator>

namespace plovrin::sources::launchpad {

std::vector<ActivityEntry> fixed_tasks(WebService& service,
                                       const Resource& person,
                                       const std::string& person_link,
                                       const Window& window,
                                       Guard& guard) {
  const auto fixed_in = [&](const Resource& task) {
    const BugTask fix = read_bug_task(task);
    return in_window(fix.date_fix_committed, window.since, window.until) ||
           in_window(fix.date_fix_released, window.since, window.until);
  };
  return listed_entries(
      guard,
      "bugs fixed",
      "bug task",
      [&] {
        // A fix marked in the window changed the bug then; every status, as a
        // fixed task may have moved on since.
        auto tasks =
            search_tasks(service,
                         person,
                         {{"assignee", person_link},
                          {"modified_since", iso_text(window.since)},
                          {"status", json_list(BUG_TASK_STATUSES, INCOMPLETE_TASK_STATUSES)}});
        std::vector<Resource> fixed;
        std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(fixed), fixed_in);
        service.read_ahead(links_of(fixed, "bug"));
        return tasks;
      },
      [&](const Resource& task) -> std::optional<ActivityEntry> {
        if (!fixed_in(task)) {
          return std::nullopt;
        }
        BugTask fix = read_bug_task(task);
        const auto bug = bug_of(task);
        if (!bug) {
          return std::nullopt;
        }
        BugRef record = read_bug(*bug, "assigned");
        record.task = std::move(fix);
        return fix_entry(record, window.since, window.until);
      });
}

} // namespace plovrin::sources::launchpad
