#include <sources/toolkit/entries.hpp>
#include <util/terminal_text.hpp>

namespace plovrin::sources {

ActivityEntry make_entry(std::vector<EntryLine> lines) {
  // Each fact is shown on one line of the terminal; only the report's own
  // layout breaks lines.
  for (EntryLine& line : lines) {
    for (std::string& fact : line.facts) {
      fact = util::terminal_text(fact);
    }
  }
  return ActivityEntry{std::move(lines)};
}

EntryLine join_facts(std::vector<std::string> facts) { return EntryLine{std::move(facts)}; }

std::string role_list(const RoleSet& roles) {
  // std::set orders UTF-8 texts bytewise, which is code-point order.
  std::string text;
  for (const std::string& role : roles) {
    if (&role != &*roles.begin()) {
      text += '/';
    }
    text += role;
  }
  return text;
}

} // namespace plovrin::sources
