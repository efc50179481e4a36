#include <model/window.hpp>
#include <report/entry_text.hpp>
#include <report/text_layout.hpp>
#include <report/written_text.hpp>

#include <ostream>

namespace plovrin::report {

void write_section(std::ostream& out, const Section& section) {
  out << section.title << " (" << std::to_string(section.entries.size()) << ")";
  if (section.entries.empty()) {
    out << "\n  (none)";
  }
  for (const ActivityEntry& entry : section.entries) {
    out << '\n';
    write_entry_text(out, entry);
  }
}

std::string format_section(const Section& section) { return written_text(write_section, section); }

std::string period_line(const ActivityReport& report) {
  return "Period: " + local_date_text(report.since, report.zone) + " .. " +
         date_text(last_day_before(report.zone.wall_time(report.until))) + " (" +
         report.zone.name() + ", inclusive)";
}

void write_text_report(std::ostream& out, const ActivityReport& report) {
  out << "Activity report — " << report.source << " / ~" << report.username << '\n'
      << period_line(report);
  for (const auto& section : report.sections) {
    out << "\n\n";
    write_section(out, section);
  }
  if (!report.warnings.empty()) {
    out << "\n\nWarnings (partial data — some queries failed):";
    for (const auto& warning : report.warnings) {
      out << "\n  " << warning;
    }
  }
  if (report.note && !report.note->empty()) {
    out << "\n\n" << *report.note;
  }
}

std::string format_report(const ActivityReport& report) {
  return written_text(write_text_report, report);
}

} // namespace plovrin::report
