#pragma once

#include <model/activity_entry.hpp>
#include <sources/launchpad/resource.hpp>
#include <sources/toolkit/guard.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plovrin::sources::launchpad {

// The label of the reads of one item found by `query`: when they fail, that
// item alone is left out.
std::string item_label(const std::string& query, const std::string& what, const Resource& item);

// The entries of one section: the items `list` finds (the query `query`),
// each a `what`, and the entry `entry_of` makes of each, when it makes one.
// A failed query or item becomes a warning of `guard`; the other items stay.
template <class List, class EntryOf>
std::vector<ActivityEntry> listed_entries(
    Guard& guard, const std::string& query, const std::string& what, List list, EntryOf entry_of) {
  std::vector<ActivityEntry> entries;
  const auto items = guard.safe(query, list);
  if (!items) {
    return entries;
  }
  for (const Resource& item : *items) {
    auto entry = guard.safe(item_label(query, what, item),
                            [&]() -> std::optional<ActivityEntry> { return entry_of(item); });
    if (entry && *entry) {
      entries.push_back(std::move(**entry));
    }
  }
  return entries;
}

} // namespace plovrin::sources::launchpad
