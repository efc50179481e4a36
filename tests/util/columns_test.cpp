#include <util/columns.hpp>

#include <gtest/gtest.h>

namespace plovrin::util {
namespace {

TEST(Columns, WideCharactersTakeTwoAndMarksNone) {
  const struct {
    std::string text;
    std::size_t columns;
  } cases[] = {
      {"", 0},
      {"plain", 5},
      {"账户", 4},      // wide
      {"ＡＢ", 4},      // full-width
      {"e\xCC\x81", 1}, // e and a combining acute accent
      {"a\xE2\x81\xA0"
       "b",
       2},         // a word joiner between
      {"\xFF", 1}, // a byte that is not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(columns_of(c.text), c.columns);
  }
}

TEST(Columns, CutTextFitsAndEndsInAnEllipsis) {
  const struct {
    std::string text;
    std::size_t columns;
    std::string cut;
  } cases[] = {
      {"account", 7, "account"},
      {"account", 6, "accou…"},
      {"account", 1, "…"},
      {"account", 0, ""},
      {"账户账户", 6, "账户…"},
      {"账户账户", 4, "账…"}, // a wide character never straddles the edge
      {"e\xCC\x81"
       "e\xCC\x81"
       "e",
       2,
       "e\xCC\x81…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.columns));
    EXPECT_EQ(cut_to_columns(c.text, c.columns), c.cut);
    EXPECT_LE(columns_of(cut_to_columns(c.text, c.columns)), c.columns);
  }
}

} // namespace
} // namespace plovrin::util
