#pragma once

#include <model/activity.hpp>

#include <string>

namespace plovrin::report {

// The report as printed: header, period, sections, warnings, note. No
// trailing line break.
std::string format_report(const ActivityReport& report);

// "Period: {first day} .. {last day} (UTC, inclusive)".
std::string period_line(const ActivityReport& report);

// "{title} ({count})" and the entries, or "  (none)" for an empty section.
std::string format_section(const Section& section);

} // namespace plovrin::report
