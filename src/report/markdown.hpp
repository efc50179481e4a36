#pragma once

#include <model/activity.hpp>

#include <string>

namespace plovrin::report {

// The report as CommonMark: a "##" heading "{service} — {user}", the period
// line, a "###" heading "{title} ({count})" per section with one list item
// per entry ("_none_" when empty), the warnings as a list under "###
// Warnings", the note as a paragraph. Every text renders literally; only
// http and https addresses become links. No trailing line break.
std::string markdown_report(const ActivityReport& report);

} // namespace plovrin::report
