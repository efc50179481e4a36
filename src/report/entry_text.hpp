#pragma once

#include <model/activity_entry.hpp>

#include <iosfwd>
#include <string>

namespace plovrin::report {

// The entry as the text report shows it: the first line indented by two
// blanks, the others by four, the facts of a line joined by " · "; no
// trailing line break.
void write_entry_text(std::ostream& out, const ActivityEntry& entry);
std::string entry_text(const ActivityEntry& entry);

// The same lines without indentation, joined by line breaks: the entry's text
// for formats that lay it out themselves.
std::string plain_entry_text(const ActivityEntry& entry);

} // namespace plovrin::report
