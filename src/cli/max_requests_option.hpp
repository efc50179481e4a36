#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace plovrin::cli {

// Declares `--max-requests N` on `command`: how many requests of an account
// may be in flight to one server at once; `default_text` ends its help.
void add_max_requests_option(CLI::App& command,
                             std::optional<int>& max_requests,
                             const std::string& default_text);

} // namespace plovrin::cli
