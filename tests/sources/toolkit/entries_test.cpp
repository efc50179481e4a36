/*
 * Checks that make_entry cleans every text field of an entry's data the same way it cleans the
 * entry's lines. It also checks that a text left empty by cleaning drops out of the data as an
 * absent fact, and that role_list sorts roles before joining them.
 */
#include <sources/toolkit/entries.hpp>
#include <support/entry_data.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace plovrin::sources {
namespace {

// An escape, a control and a line break, and how a terminal line shows them.
const std::string DIRTY = "a\x1b[2Jb\x07\nc";
const std::string CLEANED = "a\xef\xbf\xbd[2Jb\xef\xbf\xbd c";

// Every optional text field is set to DIRTY. The number, commit count, date and the clean role
// "assigned" must come back unchanged, so only text is touched. The second line comes from
// join_facts, and only its dirty fact changes.
TEST(MakeEntry, CleansEveryTextOfTheDataAsItCleansTheLines) {
  const ActivityEntry entry = make_entry(
      {
          .kind = EntryKind::push,
          .title = DIRTY,
          .url = DIRTY,
          .date = make_datetime(2024, 5, 1),
          .repository = DIRTY,
          .number = 7,
          .state = DIRTY,
          .roles = {DIRTY, "assigned"},
          .branch = DIRTY,
          .sha = DIRTY,
          .commits = 3,
          .status = DIRTY,
          .importance = DIRTY,
          .reviewer = DIRTY,
          .vote = DIRTY,
      },
      {DIRTY, join_facts({DIRTY, "x"})});

  EXPECT_EQ(entry.lines(), (std::vector<EntryLine>{CLEANED, EntryLine{CLEANED, "x"}}));
  EXPECT_EQ(entry.data,
            (EntryData{
                .kind = EntryKind::push,
                .title = CLEANED,
                .url = CLEANED,
                .date = make_datetime(2024, 5, 1),
                .repository = CLEANED,
                .number = 7,
                .state = CLEANED,
                .roles = {CLEANED, "assigned"},
                .branch = CLEANED,
                .sha = CLEANED,
                .commits = 3,
                .status = CLEANED,
                .importance = CLEANED,
                .reviewer = CLEANED,
                .vote = CLEANED,
            }));
}

// Empty strings and a text that cleans to nothing all become absent fields. A lone space survives
// as state because it is not empty after cleaning. The lines, unlike the data, keep their empty
// texts.
TEST(MakeEntry, AnEmptyTextIsNoFact) {
  // A right-to-left override alone leaves nothing once cleaned.
  const std::string nothing_left = "\xe2\x80\xae";
  const ActivityEntry entry = make_entry(
      {
          .kind = EntryKind::bug,
          .title = "",
          .url = "",
          .repository = nothing_left,
          .state = " ",
          .branch = std::nullopt,
          .sha = "",
          .status = "",
          .importance = nothing_left,
          .reviewer = "",
          .vote = "",
      },
      {"", ""});
  EXPECT_EQ(entry.data, (EntryData{.kind = EntryKind::bug, .state = " "}));
  EXPECT_EQ(entry.lines(), (std::vector<EntryLine>{"", ""}));
}

// role_list sorts before joining with "/", so {"reported", "assigned"} comes back as
// "assigned/reported" whatever order the input has.
TEST(Entries, RolesInCodePointOrder) {
  EXPECT_EQ(role_list({"reported", "assigned"}), "assigned/reported");
  EXPECT_EQ(role_list({"reported", "commented", "assigned"}), "assigned/commented/reported");
}

} // namespace
} // namespace plovrin::sources
