#include <report/entry_text.hpp>

namespace plovrin::report {

namespace {

std::string line_text(const EntryLine& line) {
  std::string text;
  for (std::size_t i = 0; i < line.facts.size(); ++i) {
    if (i > 0) {
      text += " · ";
    }
    text += line.facts[i];
  }
  return text;
}

} // namespace

std::string entry_text(const ActivityEntry& entry) {
  std::string text;
  for (std::size_t i = 0; i < entry.lines.size(); ++i) {
    text += i == 0 ? "  " : "\n    ";
    text += line_text(entry.lines[i]);
  }
  return text;
}

} // namespace plovrin::report
