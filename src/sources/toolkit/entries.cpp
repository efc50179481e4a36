#include <model/entry_fields.hpp>
#include <sources/toolkit/entries.hpp>
#include <util/terminal_text.hpp>

#include <optional>
#include <utility>

namespace plovrin::sources {

namespace {

void clean(std::string& text) { text = util::terminal_text(text); }

void clean(std::optional<std::string>& text) {
  if (text) {
    clean(*text);
    if (text->empty()) {
      text.reset();
    }
  }
}

} // namespace

ActivityEntry make_entry(EntryData data, std::vector<EntryLine> lines) {
  // Each fact is shown on one line of the terminal; only the report's own
  // layout breaks lines.
  for (EntryLine& line : lines) {
    for (std::string& fact : line.facts) {
      clean(fact);
    }
  }
  clean(data.title);
  for (std::string& role : data.roles) {
    clean(role);
  }
  for (std::optional<std::string>* text : optional_texts(data)) {
    clean(*text);
  }
  clean(data.reference);
  ActivityEntry entry(lines, std::move(data));
  entry.share_facts();
  return entry;
}

std::optional<std::string> qualified_reference(const std::optional<std::string>& repository,
                                               std::string_view mark,
                                               const std::optional<long long>& number) {
  if (!repository || repository->empty() || !number) {
    return std::nullopt;
  }
  return *repository + std::string(mark) + std::to_string(*number);
}

std::optional<std::string> bug_reference(const std::optional<long long>& number) {
  if (!number) {
    return std::nullopt;
  }
  return "bug " + std::to_string(*number);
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

std::vector<std::string> role_names(const RoleSet& roles) { return {roles.begin(), roles.end()}; }

OptionalDateTime selecting_date(const RoleSet& roles,
                                const OptionalDateTime& created,
                                const OptionalDateTime& updated) {
  return roles.contains("reported") ? created : updated;
}

} // namespace plovrin::sources
