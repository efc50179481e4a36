#include <report/json_report.hpp>
#include <report/markdown.hpp>
#include <report/output_format.hpp>
#include <report/render_run.hpp>
#include <report/text_layout.hpp>

#include <array>

namespace plovrin::report {

namespace {

// A layout of one report for people as a writer of the run; each report
// carries its own period, so the window goes unused.
template <void (*layout)(std::ostream&, const ActivityReport&)>
std::unique_ptr<RunWriter> each_report(std::ostream& out, const Window& /*window*/) {
  return reports_in_turn(out, layout);
}

constexpr std::array FORMATS{
    OutputFormat{"text", "text", &each_report<write_text_report>},
    OutputFormat{"markdown", "markdown (CommonMark)", &each_report<write_markdown_report>},
    OutputFormat{"json", "json (one document for the run)", &json_run},
};

} // namespace

constinit const OutputFormat OutputFormat::text = FORMATS.front();

std::span<const OutputFormat> output_formats() { return FORMATS; }

const std::vector<std::string>& format_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    all.reserve(FORMATS.size());
    for (const OutputFormat& format : FORMATS) {
      all.emplace_back(format.name);
    }
    return all;
  }();
  return names;
}

std::optional<OutputFormat> read_format(std::string_view name) {
  for (const OutputFormat& format : FORMATS) {
    if (format.name == name) {
      return format;
    }
  }
  return std::nullopt;
}

} // namespace plovrin::report
