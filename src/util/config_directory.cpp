#include <util/config_directory.hpp>

namespace plovrin::util {

std::optional<std::filesystem::path>
config_directory(const std::function<std::optional<std::string>(const std::string&)>& env) {
  if (const auto xdg = env("XDG_CONFIG_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "plovrin";
  }
  if (const auto home = env("HOME"); home && !home->empty()) {
    return std::filesystem::path(*home) / ".config" / "plovrin";
  }
  return std::nullopt;
}

} // namespace plovrin::util
