#include <sources/launchpad/entries.hpp>
#include <sources/launchpad/item_entries.hpp>
#include <sources/launchpad/merged_proposals.hpp>
#include <sources/launchpad/operations.hpp>
#include <sources/launchpad/readers.hpp>
#include <sources/launchpad/records.hpp>
#include <sources/toolkit/dates.hpp>

namespace plovrin::sources::launchpad {

std::vector<ActivityEntry>
merged_proposals(WebService& service, const Resource& person, const Window& window, Guard& guard) {
  return listed_entries(
      guard,
      "merged proposals",
      "merge proposal",
      [&] {
        // Without a status the service leaves merged proposals out; it knows
        // no merge-date filter, so the window is applied here.
        return get_merge_proposals(
            service, person, {{"status", nlohmann::json::array({"Merged"})}});
      },
      [&](const Resource& item) -> std::optional<ActivityEntry> {
        if (!in_window(date_attribute(item, "date_merged"), window.since, window.until)) {
          return std::nullopt;
        }
        return merged_proposal_entry(read_merge_proposal(item));
      });
}

} // namespace plovrin::sources::launchpad
