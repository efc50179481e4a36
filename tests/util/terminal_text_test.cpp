#include <util/terminal_text.hpp>

#include <gtest/gtest.h>

#include <string>

namespace plovrin::util {
namespace {

const std::string FFFD = "\xEF\xBF\xBD";

TEST(TerminalText, ControlsBecomeReplacementsBreaksBlanksDirectionsGo) {
  const struct {
    std::string text;
    std::string clean;
  } cases[] = {
      {"plain title", "plain title"},
      {"", ""},
      {"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80"},
      {"\x1B[2Jcleared", FFFD + "[2Jcleared"},
      {"\x1B]8;;https://evil.example\x1B\\link\x1B]8;;\x1B\\",
       FFFD + "]8;;https://evil.example" + FFFD + "\\link" + FFFD + "]8;;" + FFFD + "\\"},
      {"\x1B[31mred\x1B[0m", FFFD + "[31mred" + FFFD + "[0m"},
      {"bell\x07", "bell" + FFFD},
      {std::string("nul\0end", 7), "nul" + FFFD + "end"},
      {"del\x7F", "del" + FFFD},
      {"CSI \xC2\x9B"
       "31m",
       "CSI " + FFFD + "31m"},
      {"first\nsecond", "first second"},
      {"dos\r\nline", "dos line"},
      {"cr\roverwrite", "cr overwrite"},
      {"tab\there", "tab here"},
      {"next\xC2\x85line\xE2\x80\xA8para\xE2\x80\xA9", "next line para "},
      {"\xE2\x80\xAEgnp.exe", "gnp.exe"},
      {"a\xE2\x80\xAA"
       "b\xE2\x80\xAC"
       "c\xE2\x81\xA6"
       "d\xE2\x81\xA9",
       "abcd"},
      {"\xE2\x80\xAF\xE2\x81\xAA", "\xE2\x80\xAF\xE2\x81\xAA"}, // neighbours stay
      {"bad\xFF", "bad" + FFFD},
      {"cut\xC3", "cut" + FFFD},
      {"\xC0\xAF", FFFD + FFFD},                       // overlong "/"
      {"\xED\xA0\x80", FFFD + FFFD + FFFD},            // surrogate
      {"\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD}, // above U+10FFFF
      {"\x80lone", FFFD + "lone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string clean = terminal_text(c.text);
    EXPECT_EQ(clean, c.clean);
    EXPECT_EQ(terminal_text(clean), clean);
  }
}

TEST(TerminalText, MessageLineIsCutToItsLimitWithAnEllipsis) {
  const struct {
    std::string text;
    std::size_t limit;
    std::string line;
  } cases[] = {
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abcde\xE2\x80\xA6"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
      {"a\nb\x1B"
       "c",
       10,
       "a b" + FFFD + "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(message_line(c.text, c.limit), c.line);
  }
  const std::string fault(10 * 1024 * 1024, 'x');
  const std::string line = message_line(fault);
  // Built by appending: GCC 12 at -O2 warns falsely on `string(n, c) + "…"`.
  std::string cut(LONGEST_MESSAGE - 1, 'x');
  cut += "\xE2\x80\xA6";
  EXPECT_EQ(line, cut);
}

} // namespace
} // namespace plovrin::util
