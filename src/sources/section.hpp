#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources {

// The name that chooses every section.
inline constexpr const char* ALL_SECTIONS = "all";

// One section a service reports: the short name that chooses it, the title
// the report shows, and a line of help.
struct SectionInfo {
  std::string name;
  std::string title;
  std::string help;
};

// Which sections a run asks for, by name.
class SectionChoice {
public:
  // Every section.
  SectionChoice() = default;
  // The sections `names` names; "all" among them chooses every one, and none
  // at all means not chosen, so every one too.
  explicit SectionChoice(const std::vector<std::string>& names);

  bool wants(std::string_view name) const;

private:
  std::optional<std::vector<std::string>> names_; // nothing: every section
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
