#pragma once

#include <sources/service.hpp>

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace plovrin::cli {

// The help topic that lists the sections of every service.
inline constexpr const char* SECTIONS_TOPIC = "sections";

// Declares `--sections NAME,...` on `command`: names of `known` or "all",
// comma-separated, the option given once or more. The first unknown name
// lands in `problem` as its message, told after the parse like the other
// wrong values.
void add_sections_option(CLI::App& command,
                         std::vector<std::string>& names,
                         const std::vector<std::string>& known,
                         std::optional<std::string>& problem);

// `plovrin help sections`: under each service, a line per section with its
// name, title and help.
std::string sections_help(const sources::ServiceList& services);

} // namespace plovrin::cli
