#include <report/output_format.hpp>

#include <array>
#include <utility>

namespace plovrin::report {

namespace {

constexpr std::array<std::pair<std::string_view, OutputFormat>, 3> FORMATS{{
    {"text", OutputFormat::text},
    {"markdown", OutputFormat::markdown},
    {"json", OutputFormat::json},
}};

} // namespace

const std::vector<std::string>& format_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    all.reserve(FORMATS.size());
    for (const auto& [name, format] : FORMATS) {
      all.emplace_back(name);
    }
    return all;
  }();
  return names;
}

std::optional<OutputFormat> read_format(std::string_view name) {
  for (const auto& [known, format] : FORMATS) {
    if (known == name) {
      return format;
    }
  }
  return std::nullopt;
}

} // namespace plovrin::report
