#include <report/entry_text.hpp>
#include <util/text.hpp>

namespace plovrin::report {

namespace {

std::string line_text(const EntryLine& line) { return util::joined(line.facts, " · "); }

} // namespace

std::string entry_text(const ActivityEntry& entry) {
  std::string text;
  for (std::size_t i = 0; i < entry.lines.size(); ++i) {
    text += i == 0 ? "  " : "\n    ";
    text += line_text(entry.lines[i]);
  }
  return text;
}

std::string plain_entry_text(const ActivityEntry& entry) {
  std::vector<std::string> lines;
  lines.reserve(entry.lines.size());
  for (const EntryLine& line : entry.lines) {
    lines.push_back(line_text(line));
  }
  return util::joined(lines, "\n");
}

} // namespace plovrin::report
