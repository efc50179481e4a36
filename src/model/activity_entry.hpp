#pragma once

#include <model/entry_data.hpp>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace plovrin {

// One line of an entry, unindented: a single text, or several facts that the
// report shows side by side on that line.
struct EntryLine {
  std::vector<std::string> facts;

  EntryLine(std::string text) : facts{std::move(text)} {}
  EntryLine(const char* text) : facts{std::string(text)} {}
  EntryLine(std::initializer_list<std::string> several) : facts(several) {}
  explicit EntryLine(std::vector<std::string> several) : facts(std::move(several)) {}

  friend bool operator==(const EntryLine&, const EntryLine&) = default;
};

// One item of a report section: the data it stands for and its lines, first
// the headline. How the lines are indented and how the facts of one line are
// joined is the report's business, so other layouts can show the same entry.
// The lines are kept in one packed text, and once share_facts() has run they
// name the data's title, address and repository wherever they show them
// rather than hold them again: a report holds thousands of entries, and
// each fact once is enough.
class ActivityEntry {
public:
  EntryData data = {};

  ActivityEntry() = default;
  ActivityEntry(const std::vector<EntryLine>& lines, EntryData entry_data = {});

  // The lines, as they read with what `data` holds now.
  std::vector<EntryLine> lines() const;

  // Lets the lines refer to `data` for its title, address and repository;
  // from then on they show whatever `data` holds there.
  void share_facts();

  friend bool operator==(const ActivityEntry& a, const ActivityEntry& b) {
    return a.data == b.data && a.lines() == b.lines();
  }

private:
  std::string packed_;
};

} // namespace plovrin
