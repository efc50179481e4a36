/*
 * Table tests of first_line, quoted and role_list.
 */
#include <sources/toolkit/entries.hpp>
#include <util/text.hpp>

#include <gtest/gtest.h>

namespace plovrin::sources {
namespace {

// Breaks are LF, CR, VT, FF, 0x1C to 0x1E, U+0085, U+2028 and U+2029; a tab and U+2027 are not.
TEST(FirstLine, StopsAtEveryLineBreak) {
  // Split after \x1c and its kin so the hex escape does not swallow the b.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"Fix crash\n\nLonger description", "Fix crash"},
      {"Fix crash\r\nmore", "Fix crash"},
      {"Fix crash\rmore", "Fix crash"},
      {"\nstarts with a break", ""},
      {"a\vb", "a"},
      {"a\fb", "a"},
      {"a\x1c"
       "b",
       "a"},
      {"a\x1d"
       "b",
       "a"},
      {"a\x1e"
       "b",
       "a"},
      {"a\u0085b", "a"},
      {"a\u2028b", "a"},
      {"a\u2029b", "a"},
      {"no break", "no break"},
      {"tab\tstays", "tab\tstays"},
      {"caf\u00e9 \u2027 ok", "caf\u00e9 \u2027 ok"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(util::first_line(c.text), c.expected);
  }
}

TEST(Quoted, FollowsTheQuotingAndEscapingRules) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"alice", "'alice'"},
      {"o'neil", "\"o'neil\""},
      {"say \"hi\"", "'say \"hi\"'"},
      {"it's \"x\"", "'it\\'s \"x\"'"},
      {"back\\slash", "'back\\\\slash'"},
      {"tab\tnl\ncr\r", "'tab\\tnl\\ncr\\r'"},
      {"bell\x07", "'bell\\x07'"},
      {"nbsp\u00a0", "'nbsp\\xa0'"},
      {"zwsp\u200b", "'zwsp\\u200b'"},
      {"private\U000F0000", "'private\\U000f0000'"},
      {"j\u00f6rg \u540d\u524d", "'j\u00f6rg \u540d\u524d'"},
      {"bad\xff", "'bad\\xff'"},
      {"", "''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(util::quoted(c.text), c.expected);
  }
}

TEST(Entries, RolesInCodePointOrder) {
  EXPECT_EQ(role_list({"reported", "assigned"}), "assigned/reported");
  EXPECT_EQ(role_list({"reported", "commented", "assigned"}), "assigned/commented/reported");
}

} // namespace
} // namespace plovrin::sources
