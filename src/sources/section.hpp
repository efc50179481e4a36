#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources {

// The name that chooses every section.
inline constexpr const char* ALL_SECTIONS = "all";

// One section a service reports: the short name that chooses it, the title
// the report shows, a line of help, and whether a report holds it when no
// sections are chosen.
struct SectionInfo {
  std::string name;
  std::string title;
  std::string help;
  bool by_default = true;
};

// Which sections a run asks for, by name.
class SectionChoice {
public:
  // None chosen: the sections a report holds by default.
  SectionChoice() = default;
  // The sections `names` names; "all" among them chooses every one, and none
  // at all means none chosen.
  explicit SectionChoice(const std::vector<std::string>& names);

  bool wants(const SectionInfo& section) const;

private:
  bool every_ = false;
  std::vector<std::string> names_; // when not every one; empty: by default
};

// The names of `sections`, in their order.
std::vector<std::string> section_names(const std::vector<SectionInfo>& sections);

// "all" and then `known`: every name that chooses sections.
std::vector<std::string> section_choices(const std::vector<std::string>& known);

// What is wrong with `name` when it is neither "all" nor one of `known`:
// "unknown section 'autored' (did you mean 'authored'?)"; nothing otherwise.
std::optional<std::string> section_problem(const std::string& name,
                                           const std::vector<std::string>& known);

} // namespace plovrin::sources
