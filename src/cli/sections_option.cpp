#include <CLI/CLI.hpp>
#include <cli/sections_option.hpp>
#include <util/text.hpp>

#include <algorithm>

namespace plovrin::cli {

void add_sections_option(CLI::App& command,
                         std::vector<std::string>& names,
                         const std::vector<std::string>& known,
                         std::optional<std::string>& problem) {
  command
      .add_option("--sections",
                  names,
                  "Only these sections, in the report's own order, comma-separated, or all "
                  "of them (default: those marked by default in `plovrin help sections`).")
      // Like --format, the value name lists the choices, for help and for the
      // shell completion.
      ->type_name("{" + util::joined(sources::section_choices(known), ",") + "}")
      ->delimiter(',')
      // One value after each --sections, so a positional argument after it
      // is not taken for a section.
      ->allow_extra_args(false)
      ->each([&problem, known](const std::string& name) {
        if (!problem) {
          problem = sources::section_problem(name, known);
        }
      });
}

std::string sections_help(const sources::ServiceList& services) {
  std::size_t width = 0;
  for (const sources::Service* service : services) {
    for (const sources::SectionInfo& section : service->sections()) {
      width = std::max(width, section.name.size());
    }
  }
  std::string text = "Sections of each service, for --sections and the config file's sections "
                     "(\"all\": every one; none chosen: those marked *):\n";
  for (const sources::Service* service : services) {
    text += "\n" + service->command() + "\n";
    for (const sources::SectionInfo& section : service->sections()) {
      text += std::string(section.by_default ? "* " : "  ") + section.name +
              std::string(width + 2 - section.name.size(), ' ') + section.title + " — " +
              section.help + "\n";
    }
  }
  return text;
}

} // namespace plovrin::cli
