#include <sources/toolkit/entries.hpp>

namespace plovrin::sources {

ActivityEntry make_entry(std::vector<EntryLine> lines) { return ActivityEntry{std::move(lines)}; }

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
