#pragma once

#include <model/activity.hpp>

#include <iosfwd>
#include <string>

namespace plovrin::report {

// The report as CommonMark: a "##" heading "{service} — {user}", the period
// line, a "###" heading "{title} ({count})" per section with one list item
// per entry ("_none_" when empty), the warnings as a list under "###
// Warnings", the note as a paragraph. Every text renders literally; only
// http and https addresses become links. Pasted into a GitHub or GitLab
// comment it refers to nothing and mentions nobody: an item's number is its
// reference ("o/r#7", "bug 1066010") linked to the item itself, and plain
// text carries invisible breaks (docs/markdown.md). No trailing line break.
void write_markdown_report(std::ostream& out, const ActivityReport& report);
std::string markdown_report(const ActivityReport& report);

} // namespace plovrin::report
