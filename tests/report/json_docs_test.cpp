/*
 * Keeps docs/json.md in step with the JSON writer. The key table under "## Entry" must list the
 * keys every entry has, then each ENTRY_FIELDS key, in the order the writer emits them. The set
 * overloads give any field a value, so a fully filled entry shows every key.
 */
#include <model/entry_fields.hpp>
#include <report/json_report.hpp>
#include <report/sample_report.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace plovrin::report {
namespace {

// The keys of the table under "## Entry" in docs/json.md, in its order: the
// first cell of each row, between backticks.
std::vector<std::string> documented_entry_keys() {
  std::ifstream doc(PLOVRIN_DOCS "/json.md");
  std::vector<std::string> keys;
  bool in_entry = false;
  for (std::string line; std::getline(doc, line);) {
    // A later heading ends the table. A missing file yields no lines and so an empty list.
    if (line.starts_with("#")) {
      if (in_entry) {
        break;
      }
      in_entry = line == "## Entry";
    } else if (in_entry && line.starts_with("| `")) {
      // For a row such as "| `kind` | ..." this takes the text from index 3 up to the next
      // backtick, giving "kind".
      keys.push_back(line.substr(3, line.find('`', 3) - 3));
    }
  }
  return keys;
}

void set(std::optional<std::string>& text) { text = "x"; }
void set(std::optional<std::int64_t>& number) { number = 2; }
void set(OptionalDateTime& date) { date = make_datetime(2024, 1, 2); }
void set(std::vector<std::string>& list) { list = {"x"}; }
void set(std::optional<bool>& flag) { flag = true; }

// The keys of the JSON output for an entry of `data`, in order.
std::vector<std::string> written_keys(const EntryData& data) {
  ActivityReport report = empty_report("github", "alice");
  report.sections = {Section{"S", {ActivityEntry{{"headline"}, data}}}};
  const auto document =
      nlohmann::ordered_json::parse(json_document(SAMPLE_WINDOW, {AccountReport{report}}));
  std::vector<std::string> keys;
  // Reads the first entry back through ordered_json so the keys keep the order the writer gave
  // them.
  for (const auto& [key, value] : document["reports"][0]["sections"][0]["entries"][0].items()) {
    keys.push_back(key);
  }
  return keys;
}

TEST(JsonDocs, EntryKeysAreTheFieldTableAfterTheKeysEveryEntryHas) {
  const std::vector<std::string> documented = documented_entry_keys();
  std::vector<std::string> table = written_keys(EntryData{});
  for (const EntryField& field : ENTRY_FIELDS) {
    table.emplace_back(field.key);
  }
  EXPECT_EQ(documented, table);
}

TEST(JsonDocs, AnEntryWithEveryFactHasEveryDocumentedKey) {
  EntryData data;
  for (const EntryField& field : ENTRY_FIELDS) {
    // field.member holds a pointer to an EntryData member. visit picks the set overload for that
    // member's type, so a field type without an overload fails to compile.
    std::visit([&data](auto member) { set(data.*member); }, field.member);
  }
  EXPECT_EQ(written_keys(data), documented_entry_keys());
}

} // namespace
} // namespace plovrin::report
