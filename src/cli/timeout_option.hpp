#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace plovrin::cli {

// Declares `--timeout SECONDS` on `command`: how long each account may take
// before it fails; `default_text` ends its help.
void add_timeout_option(CLI::App& command,
                        std::optional<std::chrono::seconds>& timeout,
                        const std::string& default_text);

} // namespace plovrin::cli
