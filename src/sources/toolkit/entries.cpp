#include <sources/toolkit/entries.hpp>

namespace plovrin::sources {

namespace {

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      text += separator;
    }
    text += parts[i];
  }
  return text;
}

} // namespace

std::string make_entry(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += i == 0 ? "  " : "\n    ";
    text += lines[i];
  }
  return text;
}

std::string join_facts(const std::vector<std::string>& facts) { return join(facts, " · "); }

std::string role_list(const RoleSet& roles) {
  // std::set orders UTF-8 texts bytewise, which is code-point order.
  return join(std::vector<std::string>(roles.begin(), roles.end()), "/");
}

} // namespace plovrin::sources
