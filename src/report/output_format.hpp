#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::report {

// How a run's reports are written out.
enum class OutputFormat { text, markdown, json };

// "text", "markdown", "json": the names the command line and the config file
// take, in help order.
const std::vector<std::string>& format_names();

// The format named `name`; nothing for an unknown name.
std::optional<OutputFormat> read_format(std::string_view name);

} // namespace plovrin::report
