#include <sources/section.hpp>
#include <util/closest_name.hpp>

#include <algorithm>

namespace plovrin::sources {

SectionChoice::SectionChoice(const std::vector<std::string>& names)
    : every_(std::find(names.begin(), names.end(), ALL_SECTIONS) != names.end()) {
  if (!every_) {
    names_ = names;
  }
}

bool SectionChoice::wants(const SectionInfo& section) const {
  if (every_) {
    return true;
  }
  if (names_.empty()) {
    return section.by_default;
  }
  return std::find(names_.begin(), names_.end(), section.name) != names_.end();
}

std::vector<std::string> section_names(const std::vector<SectionInfo>& sections) {
  std::vector<std::string> names;
  names.reserve(sections.size());
  for (const SectionInfo& section : sections) {
    names.push_back(section.name);
  }
  return names;
}

std::vector<std::string> section_choices(const std::vector<std::string>& known) {
  std::vector<std::string> choices{ALL_SECTIONS};
  choices.insert(choices.end(), known.begin(), known.end());
  return choices;
}

std::optional<std::string> section_problem(const std::string& name,
                                           const std::vector<std::string>& known) {
  const std::vector<std::string> choices = section_choices(known);
  if (std::find(choices.begin(), choices.end(), name) != choices.end()) {
    return std::nullopt;
  }
  return util::unknown_name("section", name, choices);
}

} // namespace plovrin::sources
