#pragma once

#include <model/activity.hpp>
#include <model/entry_data.hpp>

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace plovrin {

// Shows the data of an entry in a failed expectation, fact by fact.
void PrintTo(const EntryData& data, std::ostream* out);

} // namespace plovrin

namespace plovrin::testing {

// Fails the test when a text of the data is not fit for one line of a
// terminal.
void expect_clean_data(const EntryData& data);

// An entry a report should hold: its section, its place there, its data.
struct ExpectedEntry {
  std::string section;
  std::size_t index;
  EntryData data;
};

// Checks that the report has exactly the sections of `kinds`, that each
// entry is of its section's kind with clean data, and that the `expected`
// entries carry exactly their data.
void expect_entry_data(const Findings& report,
                       const std::map<std::string, EntryKind>& kinds,
                       const std::vector<ExpectedEntry>& expected);

} // namespace plovrin::testing
