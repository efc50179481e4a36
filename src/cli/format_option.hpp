#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace plovrin::cli {

// Declares `--format {text,markdown,json}` on `command`; `default_text` ends
// its help, saying what applies when it is not given.
void add_format_option(CLI::App& command,
                       std::optional<std::string>& format,
                       const std::string& default_text);

} // namespace plovrin::cli
