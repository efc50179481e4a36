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

// One item of a report section: its lines, first the headline, and the data
// they were made from. How the lines are indented and how the facts of one
// line are joined is the report's business, so other layouts can show the
// same entry.
struct ActivityEntry {
  std::vector<EntryLine> lines;
  EntryData data = {};

  friend bool operator==(const ActivityEntry&, const ActivityEntry&) = default;
};

} // namespace plovrin
