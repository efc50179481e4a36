#include <model/entry_filter.hpp>
#include <util/glob.hpp>

#include <algorithm>

namespace plovrin {

namespace {

bool any_matches(const std::vector<std::string>& patterns, const std::string& name) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    return util::glob_matches(pattern, name);
  });
}

} // namespace

bool EntryFilter::keeps(const EntryData& data) const {
  if (!data.repository) {
    return include.empty();
  }
  return (include.empty() || any_matches(include, *data.repository)) &&
         !any_matches(exclude, *data.repository);
}

void filter_sections(std::vector<Section>& sections, const EntryFilter& filter) {
  if (filter.include.empty() && filter.exclude.empty()) {
    return;
  }
  for (Section& section : sections) {
    std::erase_if(section.entries,
                  [&](const ActivityEntry& entry) { return !filter.keeps(entry.data); });
  }
}

} // namespace plovrin
