#include <CLI/CLI.hpp>
#include <cli/format_option.hpp>
#include <report/output_format.hpp>
#include <util/text.hpp>

namespace plovrin::cli {

namespace {

// "Output: text, markdown (CommonMark) or json (…). ": each format as its
// row of the table words it.
std::string formats_help() {
  const auto formats = report::output_formats();
  std::string help = "Output: ";
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (i > 0) {
      help += i + 1 == formats.size() ? " or " : ", ";
    }
    help += formats[i].help;
  }
  return help + ". ";
}

} // namespace

void add_format_option(CLI::App& command,
                       std::optional<std::string>& format,
                       const std::string& default_text) {
  command.add_option("--format", format, formats_help() + default_text)
      ->type_name("{" + util::joined(report::format_names(), ",") + "}")
      ->check(CLI::IsMember(report::format_names()).description(""));
}

} // namespace plovrin::cli
