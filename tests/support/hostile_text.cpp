/*
 * Lists texts that a hostile service might send and checks that output built from them stays
 * printable. expect_clean_runs first requires the plain run to succeed, then runs the callback
 * once per hostile text. Each run must exit with 0, both of its streams must pass
 * expect_terminal_safe, and standard output must keep the plain run's line count.
 */
#include <support/hostile_text.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace plovrin::testing {

const std::vector<HostileText>& hostile_texts() {
  // Built once on the first call; the length constructor keeps the zero byte of the "nul" text,
  // which the constructor from a C string would stop at.
  static const std::vector<HostileText> texts{
      {"clear screen", "Fix\x1b[2J\x1b[Hbuild"},
      {"hyperlink", "\x1b]8;;https://evil.example/\x1b\\click\x1b]8;;\x1b\\"},
      {"colour", "\x1b[31mred\x1b[0m alert"},
      {"bell", "ring\x07ring"},
      {"nul", std::string("before\0after", 12)},
      {"carriage return", "visible\rhidden"},
      {"line break", "title\n  [#999] forged entry"},
      {"C1 CSI",
       "c1 \xc2\x9b"
       "31m"},
      {"right-to-left override", "abc\xe2\x80\xaetxt.exe"},
      {"invalid UTF-8", "bad \xff\xfe bytes \xc3", false},
  };
  return texts;
}

void expect_terminal_safe(const std::string& out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    SCOPED_TRACE("byte " + std::to_string(i) + " of:\n" + out);
    // ASSERT stops at the first offending byte, so each output reports one failure, traced with
    // its position and the full text.
    ASSERT_TRUE(byte >= 0x20 || byte == '\n') << int(byte);
    ASSERT_NE(byte, 0x7f);
    // A raw C1 byte would only appear in invalid UTF-8; encoded C1 controls
    // are U+0080-U+009F.
    const auto next = i + 1 < out.size() ? static_cast<unsigned char>(out[i + 1]) : 0U;
    ASSERT_FALSE(byte == 0xc2 && next >= 0x80 && next <= 0x9f);
    // A byte from 0x80 to 0x9F that starts the output or follows an ASCII byte cannot continue a
    // multi-byte sequence, so it is a raw C1 byte.
    ASSERT_FALSE(byte >= 0x80 && byte <= 0x9f &&
                 (i == 0 || static_cast<unsigned char>(out[i - 1]) < 0x80));
  }
  // Each of these sequences must be absent from anywhere in the output.
  for (const std::string direction : {"\xe2\x80\xaa",
                                      "\xe2\x80\xab",
                                      "\xe2\x80\xac",
                                      "\xe2\x80\xad",
                                      "\xe2\x80\xae",
                                      "\xe2\x81\xa6",
                                      "\xe2\x81\xa7",
                                      "\xe2\x81\xa8",
                                      "\xe2\x81\xa9"}) {
    EXPECT_EQ(out.find(direction), std::string::npos) << out;
  }
}

namespace {

std::size_t line_count(const std::string& out) {
  return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
}

} // namespace

void expect_clean_runs(const std::function<RunResult(const std::string&, bool)>& run_with,
                       const RunResult& plain) {
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  for (const HostileText& hostile : hostile_texts()) {
    SCOPED_TRACE(hostile.name);
    const RunResult result = run_with(hostile.text, hostile.fits_json);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    expect_terminal_safe(result.out);
    expect_terminal_safe(result.err);
    // Hostile text may add no line breaks, so only the layout decides how many lines the output
    // has.
    EXPECT_EQ(line_count(result.out), line_count(plain.out)) << result.out;
  }
}

} // namespace plovrin::testing
