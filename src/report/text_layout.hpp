#pragma once

#include <model/activity.hpp>

#include <iosfwd>
#include <string>

namespace plovrin::report {

// The report as printed: header, period, sections, warnings, note. No
// trailing line break.
void write_text_report(std::ostream& out, const ActivityReport& report);
std::string format_report(const ActivityReport& report);

// "Period: {first day} .. {last day} (UTC, inclusive)".
std::string period_line(const ActivityReport& report);

// "{title} ({count})" and the entries, or "  (none)" for an empty section.
void write_section(std::ostream& out, const Section& section);
std::string format_section(const Section& section);

} // namespace plovrin::report
