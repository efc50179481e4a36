#include <util/header_value.hpp>
#include <util/text.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace plovrin::util {
namespace {

TEST(Trim, RemovesBlanksTabsAndLineBreaksAtBothEnds) {
  EXPECT_EQ(trim("  \n\tghp_token\r\n"), "ghp_token");
  EXPECT_EQ(trim("\n\nFix the build  \nmore\n"), "Fix the build  \nmore");
  EXPECT_EQ(trim(" \t\n"), "");
  EXPECT_EQ(trim("\u2028x\u0085"), "x");
}

TEST(LowerCase, UsesUnicodeRules) {
  EXPECT_EQ(lower_case("Alice"), "alice");
  EXPECT_EQ(lower_case("J\u00d6RG"), "j\u00f6rg");
  EXPECT_EQ(lower_case("\u0130stanbul"), "i\u0307stanbul");
  EXPECT_EQ(lower_case("\u03a3\u039f\u03a6\u0399\u0391"),
            lower_case("\u03c3\u03bf\u03c6\u03b9\u03b1"));
  EXPECT_EQ(upper_case("code.\u00e9cole"), "CODE.\u00c9COLE");
}

TEST(LeadingCharacters, CountsCharactersNotBytes) {
  EXPECT_EQ(leading_characters("0123456789abcdef", 7), "0123456");
  EXPECT_EQ(leading_characters("abc", 7), "abc");
  EXPECT_EQ(leading_characters("", 7), "");
  // Each of these is two or more bytes: a cut by bytes would split one.
  EXPECT_EQ(leading_characters("\u00e9\u00e9\u00e9\u00e9", 3), "\u00e9\u00e9\u00e9");
  EXPECT_EQ(leading_characters("ab\U0001F600cd", 3), "ab\U0001F600");
}

TEST(ParseInteger, TakesOneSignedDecimalWithBlanksAround) {
  const struct {
    const char* text;
    std::optional<long long> expected;
  } cases[] = {
      {"42", 42},
      {" 7\n", 7},
      {"+3", 3},
      {"-12", -12},
      {"0", 0},
      {"9223372036854775807", 9223372036854775807LL},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"+-5", std::nullopt},
      {"+ 5", std::nullopt},
      {"4 2", std::nullopt},
      {"12abc", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_integer(c.text), c.expected);
  }
}

TEST(HeaderValue, OnlyPrintableAsciiFits) {
  EXPECT_TRUE(fits_header_value("ghp_ABC-123 ~!"));
  EXPECT_TRUE(fits_header_value(""));
  for (const std::string& value : std::vector<std::string>{
           "a\nb", "a\rb", std::string("a\0b", 3), "a\tb", "a\x7f", "\x1f", "caf\u00e9"}) {
    SCOPED_TRACE(::testing::PrintToString(value));
    EXPECT_FALSE(fits_header_value(value));
  }
}

TEST(FirstLine, StopsAtEveryLineBreak) {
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
    EXPECT_EQ(first_line(c.text), c.expected);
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

} // namespace
} // namespace plovrin::util
