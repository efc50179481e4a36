#include <model/activity_entry.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin {
namespace {

TEST(ActivityEntry, SharedFactsReadTheSameAndFollowTheData) {
  const std::string long_text(300, 'x');
  const struct {
    const char* name;
    std::vector<EntryLine> lines;
  } cases[] = {
      {"title, repository and address in place",
       {"[open] A long enough title",
        EntryLine{"owner/project", "created 2024-03-05"},
        "https://example.org/owner/project/issues/7"}},
      {"the title twice in one fact, and the repository inside the address",
       {"A long enough title: A long enough title", "https://example.org/owner/project"}},
      {"empty lines and facts", {"", EntryLine{std::vector<std::string>{}}, EntryLine{"", ""}}},
      {"a literal longer than one length byte, and control bytes",
       {long_text, std::string("\x01\x02\x05 A long enough title\x00", 24)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActivityEntry entry(c.lines,
                        EntryData{.title = "A long enough title",
                                  .url = "https://example.org/owner/project/issues/7",
                                  .repository = "owner/project"});
    entry.share_facts();
    EXPECT_EQ(entry.lines(), c.lines);
  }

  ActivityEntry entry({"[open] A long enough title", "owner/project"},
                      EntryData{.title = "A long enough title", .repository = "owner/project"});
  entry.share_facts();
  entry.data.title = "Renamed";
  EXPECT_EQ(entry.lines(), (std::vector<EntryLine>{"[open] Renamed", "owner/project"}));
}

} // namespace
} // namespace plovrin
