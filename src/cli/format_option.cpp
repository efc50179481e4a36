#include <CLI/CLI.hpp>
#include <cli/format_option.hpp>
#include <report/output_format.hpp>
#include <util/text.hpp>

namespace plovrin::cli {

void add_format_option(CLI::App& command,
                       std::optional<std::string>& format,
                       const std::string& default_text) {
  command
      .add_option("--format",
                  format,
                  "Output: text, markdown (CommonMark) or json (one document for the run). " +
                      default_text)
      ->type_name("{" + util::joined(report::format_names(), ",") + "}")
      ->check(CLI::IsMember(report::format_names()).description(""));
}

} // namespace plovrin::cli
