#include <sources/toolkit/chosen_sections.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace plovrin::sources {

ChosenSections::ChosenSections(const std::vector<SectionInfo>& declared,
                               const SectionChoice& choice)
    : declared_(declared), choice_(choice) {
  for (const SectionInfo& section : declared_) {
    if (choice_.wants(section)) {
      names_.emplace_back(section.name);
      sections_.push_back(Section{section.title, {}});
    }
  }
}

bool ChosenSections::wants(std::string_view name) const {
  const auto declared = std::find_if(declared_.begin(), declared_.end(), [&](const auto& section) {
    return section.name == name;
  });
  if (declared == declared_.end()) {
    throw std::logic_error("no section named " + std::string(name) + " is declared");
  }
  return choice_.wants(*declared);
}

void ChosenSections::fill(std::string_view name, std::vector<ActivityEntry> entries) {
  if (!wants(name)) {
    return;
  }
  const auto index = std::find(names_.begin(), names_.end(), name) - names_.begin();
  sections_[static_cast<std::size_t>(index)].entries = std::move(entries);
}

std::vector<Section> ChosenSections::take() { return std::move(sections_); }

} // namespace plovrin::sources
