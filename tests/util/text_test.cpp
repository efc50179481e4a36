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

} // namespace
} // namespace plovrin::util
