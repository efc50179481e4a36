/*
 * Puts back the dashes that CLI11 leaves off an option's stored names, with long names listed
 * before short ones.
 */
#include <CLI/CLI.hpp>
#include <cli/option_names.hpp>

namespace plovrin::cli {

std::vector<std::string> option_names(const CLI::Option& option) {
  std::vector<std::string> names;
  for (const std::string& name : option.get_lnames()) {
    names.push_back("--" + name);
  }
  for (const std::string& name : option.get_snames()) {
    names.push_back("-" + name);
  }
  return names;
}

} // namespace plovrin::cli
