#include <model/window.hpp>
#include <report/entry_text.hpp>
#include <report/text_layout.hpp>
#include <util/text.hpp>

#include <vector>

namespace plovrin::report {

std::string format_section(const Section& section) {
  if (section.entries.empty()) {
    return section.title + " (0)\n  (none)";
  }
  std::vector<std::string> lines{section.title + " (" + std::to_string(section.entries.size()) +
                                 ")"};
  for (const ActivityEntry& entry : section.entries) {
    lines.push_back(entry_text(entry));
  }
  return util::joined(lines, "\n");
}

std::string period_line(const ActivityReport& report) {
  return "Period: " + local_date_text(report.since, report.zone) + " .. " +
         date_text(last_day_before(report.zone.wall_time(report.until))) + " (" +
         report.zone.name() + ", inclusive)";
}

std::string format_report(const ActivityReport& report) {
  std::vector<std::string> lines{
      "Activity report — " + report.source + " / ~" + report.username,
      period_line(report),
  };
  for (const auto& section : report.sections) {
    lines.emplace_back();
    lines.push_back(format_section(section));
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
  return util::joined(lines, "\n");
}

} // namespace plovrin::report
