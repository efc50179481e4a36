/*
 * Gives GoogleTest a readable print of EntryData and checks that a report's entries hold clean
 * data of the expected kinds. PrintTo writes the kind and title, then each present fact in
 * ENTRY_FIELDS order through a print_fact overload chosen by the member's type, and the reference
 * last.
 */
#include <model/entry_fields.hpp>
#include <support/entry_data.hpp>
#include <support/hostile_text.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace plovrin {

namespace {

// Each overload writes ", key: value" only when the fact is present or the list non-empty, so
// absent facts leave no trace.
void print_fact(std::ostream& out, std::string_view key, const std::optional<std::string>& text) {
  if (text) {
    out << ", " << key << ": " << ::testing::PrintToString(*text);
  }
}

void print_fact(std::ostream& out,
                std::string_view key,
                const std::optional<std::int64_t>& number) {
  if (number) {
    out << ", " << key << ": " << *number;
  }
}

void print_fact(std::ostream& out, std::string_view key, const std::optional<bool>& flag) {
  if (flag) {
    out << ", " << key << ": " << std::boolalpha << *flag;
  }
}

void print_fact(std::ostream& out, std::string_view key, const OptionalDateTime& date) {
  if (date) {
    // A date prints as its iso_text followed by "Z".
    out << ", " << key << ": " << iso_text(*date) << "Z";
  }
}

void print_fact(std::ostream& out, std::string_view key, const std::vector<std::string>& list) {
  if (!list.empty()) {
    out << ", " << key << ": " << ::testing::PrintToString(list);
  }
}

} // namespace

void PrintTo(const EntryData& data, std::ostream* out) {
  *out << "{" << kind_name(data.kind) << " " << ::testing::PrintToString(data.title);
  for (const EntryField& field : ENTRY_FIELDS) {
    // field.member is a variant of member pointers; std::visit hands the active one to the lambda,
    // and data.*member selects the print_fact overload for that member's type.
    std::visit([&](auto member) { print_fact(*out, field.key, data.*member); }, field.member);
  }
  print_fact(*out, "reference", data.reference);
  *out << "}";
}

} // namespace plovrin

namespace plovrin::testing {

// Roles and the title are checked for line breaks and terminal safety, but only the optional texts
// must be non-empty, so an empty title passes.
void expect_clean_data(const EntryData& data) {
  std::vector<std::string> texts = data.roles;
  texts.push_back(data.title);
  for (const std::optional<std::string>* text : optional_texts(data)) {
    if (*text) {
      EXPECT_FALSE((*text)->empty()) << "an empty text is no fact";
      texts.push_back(**text);
    }
  }
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    expect_terminal_safe(text);
  }
}

void expect_entry_data(const Findings& report,
                       const std::map<std::string, EntryKind>& kinds,
                       const std::vector<ExpectedEntry>& expected) {
  // Sections are keyed by title; a repeated title keeps only its last section.
  std::map<std::string, const Section*> sections;
  for (const Section& section : report.sections) {
    sections[section.title] = &section;
    const auto kind = kinds.find(section.title);
    ASSERT_NE(kind, kinds.end()) << "unexpected section " << section.title;
    for (const ActivityEntry& entry : section.entries) {
      SCOPED_TRACE(section.title + ": " + entry.lines().front().facts.front());
      EXPECT_EQ(entry.data.kind, kind->second);
      expect_clean_data(entry.data);
    }
  }
  // Each title was already found in kinds, so equal sizes mean every expected title appeared.
  EXPECT_EQ(sections.size(), kinds.size());
  for (const ExpectedEntry& entry : expected) {
    SCOPED_TRACE(entry.section + " #" + std::to_string(entry.index));
    const auto section = sections.find(entry.section);
    ASSERT_NE(section, sections.end());
    // ASSERT_LT stops this test before it indexes past the end of the section.
    ASSERT_LT(entry.index, section->second->entries.size());
    EXPECT_EQ(section->second->entries[entry.index].data, entry.data);
  }
}

} // namespace plovrin::testing
