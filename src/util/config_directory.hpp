#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plovrin::util {

// plovrin's directory for its config and stored credentials, by the XDG rule:
// $XDG_CONFIG_HOME/plovrin when that is an absolute path (a relative one is
// ignored, so nothing lands in whatever directory the program runs in), else
// $HOME/.config/plovrin. Nothing when neither can be used.
std::optional<std::filesystem::path>
config_directory(const std::function<std::optional<std::string>(const std::string&)>& env);

} // namespace plovrin::util
