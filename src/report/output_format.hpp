#pragma once

#include <model/window.hpp>
#include <report/account_report.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::report {

// What a run prints for its accounts' reports over the window, with no
// trailing line break.
using RunWriter = std::string (*)(const Window& window, const std::vector<AccountReport>& accounts);

// One way of writing out a run's reports. Each writer keeps to a file of its
// own; the formats are the rows of one table, which the command line, its
// completion and the config file all read.
struct OutputFormat {
  // What the command line and the config file call it.
  std::string_view name;
  // The name as the help of --format lists it, with a word on what it gives
  // where the name alone does not say.
  std::string_view help;
  RunWriter write;

  // The format of a run that asks for none.
  static const OutputFormat text;
};

// Every format, in help order.
std::span<const OutputFormat> output_formats();

// "text", "markdown", "json": the names the command line and the config file
// take, in help order.
const std::vector<std::string>& format_names();

// The format named `name`; nothing for an unknown name.
std::optional<OutputFormat> read_format(std::string_view name);

} // namespace plovrin::report
