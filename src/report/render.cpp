#include <model/window.hpp>
#include <report/entry_text.hpp>
#include <report/render.hpp>

#include <vector>

namespace plovrin::report {

namespace {

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    if (&line != &lines.front()) {
      text += '\n';
    }
    text += line;
  }
  return text;
}

} // namespace

std::string _format_section(const Section& section) {
  if (section.entries.empty()) {
    return section.title + " (0)\n  (none)";
  }
  std::vector<std::string> lines{section.title + " (" + std::to_string(section.entries.size()) +
                                 ")"};
  for (const ActivityEntry& entry : section.entries) {
    lines.push_back(entry_text(entry));
  }
  return join_lines(lines);
}

std::string format_report(const ActivityReport& report) {
  const DateTime last_day = last_day_before(report.until);
  std::vector<std::string> lines{
      "Activity report — " + report.source + " / ~" + report.username,
      "Period: " + date_text(report.since) + " .. " + date_text(last_day) + " (UTC, inclusive)",
  };
  for (const auto& section : report.sections) {
    lines.emplace_back();
    lines.push_back(_format_section(section));
  }
  if (!report.warnings.empty()) {
    lines.emplace_back();
    lines.emplace_back("Warnings (partial data — some queries failed):");
    for (const auto& warning : report.warnings) {
      lines.push_back("  " + warning);
    }
  }
  if (report.note && !report.note->empty()) {
    lines.emplace_back();
    lines.push_back(*report.note);
  }
  return join_lines(lines);
}

} // namespace plovrin::report
