#pragma once

#include <model/activity.hpp>

#include <string>
#include <vector>

namespace plovrin {

// Which entries a report keeps, by the repository, project, target or
// package they belong to: those matching a pattern of `include` (when there
// is any), less those matching one of `exclude`. Patterns are shell-style
// ("debian/*", "?ython3-*") and ignore case. An entry that belongs to none
// cannot match an include pattern, and no exclude pattern drops it.
struct EntryFilter {
  std::vector<std::string> include = {};
  std::vector<std::string> exclude = {};

  bool keeps(const EntryData& data) const;
};

// `sections` with only the entries `filter` keeps.
void filter_sections(std::vector<Section>& sections, const EntryFilter& filter);

} // namespace plovrin
