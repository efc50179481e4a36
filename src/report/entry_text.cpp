/*
 * Writes an entry's lines with each line's facts joined by " · ", and lets each caller choose what
 * goes before every line: indentation for the text report, bare line breaks for formats that lay
 * the text out themselves.
 */
#include <report/entry_text.hpp>
#include <report/written_text.hpp>

#include <ostream>
#include <sstream>

namespace plovrin::report {

namespace {

void write_line(std::ostream& out, const EntryLine& line) {
  for (std::size_t i = 0; i < line.facts.size(); ++i) {
    out << (i == 0 ? "" : " · ") << line.facts[i];
  }
}

// The lines, each after the text that `before(index)` gives.
template <class Before>
void write_lines(std::ostream& out, const ActivityEntry& entry, Before before) {
  const std::vector<EntryLine> lines = entry.lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out << before(i);
    write_line(out, lines[i]);
  }
}

} // namespace

void write_entry_text(std::ostream& out, const ActivityEntry& entry) {
  // Each break comes before a line, never after one, so nothing trails the last line.
  write_lines(out, entry, [](std::size_t i) { return i == 0 ? "  " : "\n    "; });
}

std::string entry_text(const ActivityEntry& entry) { return written_text(write_entry_text, entry); }

std::string plain_entry_text(const ActivityEntry& entry) {
  std::ostringstream text;
  // Lines "a · b" and "c" give "a · b\nc".
  write_lines(text, entry, [](std::size_t i) { return i == 0 ? "" : "\n"; });
  return text.str();
}

} // namespace plovrin::report
