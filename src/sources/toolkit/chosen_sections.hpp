#pragma once

#include <model/activity.hpp>
#include <sources/section.hpp>

#include <string_view>
#include <vector>

namespace plovrin::sources {

// The sections one collect fills: the chosen ones of those its service
// declares, in declared order and titled as declared, so a title is written
// in one place and the order never follows the order names were typed in.
class ChosenSections {
public:
  ChosenSections(const std::vector<SectionInfo>& declared, const SectionChoice& choice);

  // Whether the section `name` is chosen, so its queries are to run. A name
  // the service does not declare is a mistake of the source (std::logic_error).
  bool wants(std::string_view name) const;
  // Gives the section `name` its entries; nothing when it is not chosen.
  void fill(std::string_view name, std::vector<ActivityEntry> entries);
  // The chosen sections, each with the entries it was given.
  std::vector<Section> take();

private:
  const std::vector<SectionInfo>& declared_;
  const SectionChoice& choice_;
  std::vector<std::string_view> names_; // of `sections_`, in the same order
  std::vector<Section> sections_;
};

} // namespace plovrin::sources
