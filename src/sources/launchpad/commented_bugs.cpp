#include <sources/launchpad/bug_comments.hpp>
#include <sources/launchpad/commented_bugs.hpp>
#include <sources/launchpad/entries.hpp>
#include <sources/launchpad/item_entries.hpp>
#include <sources/launchpad/json_list.hpp>
#include <sources/launchpad/operations.hpp>
#include <sources/launchpad/readers.hpp>
#include <sources/launchpad/records.hpp>

#include <set>

namespace plovrin::sources::launchpad {

std::vector<ActivityEntry> commented_bugs(WebService& service,
                                          const Resource& person,
                                          const std::string& person_link,
                                          const Window& window,
                                          Guard& guard) {
  std::set<std::string> seen;
  // A bug without a message since the window began needs no reading.
  const auto has_new_messages = [&](const Resource& bug) {
    const OptionalDateTime last_message = date_attribute(bug, "date_last_message");
    return !last_message || *last_message >= window.since;
  };
  return listed_entries(
      guard,
      "bugs commented on",
      "bug task",
      [&] {
        // The service knows when a bug last changed, not when the person
        // commented: comments in the window are counted from the messages.
        auto tasks =
            search_tasks(service,
                         person,
                         {{"bug_commenter", person_link},
                          {"modified_since", iso_text(window.since)},
                          {"status", json_list(BUG_TASK_STATUSES, INCOMPLETE_TASK_STATUSES)}});
        // The bugs, then the messages of those that need them, each read together.
        service.read_ahead(links_of(tasks, "bug"));
        std::vector<Resource> bugs;
        for (const auto& link : links_of(tasks, "bug")) {
          if (auto bug = service.already_read(link); bug && has_new_messages(*bug)) {
            bugs.push_back(std::move(*bug));
          }
        }
        service.collections_ahead(links_of(bugs, "messages_collection"));
        return tasks;
      },
      [&](const Resource& task) -> std::optional<ActivityEntry> {
        if (!seen.insert(task.link("bug").value_or(task.location())).second) {
          return std::nullopt;
        }
        const auto bug = bug_of(task);
        if (!bug || !has_new_messages(*bug)) {
          return std::nullopt;
        }
        const BugComments comments =
            comments_of(get_messages(service, *bug), person_link, window.since, window.until);
        if (comments.count == 0) {
          return std::nullopt;
        }
        BugRef record = read_bug(*bug, "commented");
        record.task = read_bug_task(task);
        return comment_entry(record, comments);
      });
}

} // namespace plovrin::sources::launchpad
