// terminal_text and message_line: the clean text is valid UTF-8 on one line
// with no control character, DEL or bidirectional control; cleaning it again
// changes nothing; text that is already clean passes unchanged. A message
// line is the clean text, or its first characters and "…" when that is longer
// than the limit.
#include <fuzz/check.hpp>
#include <fuzz/terminal_safe.hpp>
#include <util/terminal_text.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace plovrin;
using plovrin::fuzz::require;

constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";

std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

void check_message_line(std::string_view text, const std::string& clean, std::size_t limit) {
  const std::string line = util::message_line(text, limit);
  require(fuzz::is_one_line_safe(line), "a message line is one safe line");
  if (characters(clean) <= limit) {
    require(line == clean, "a message within the limit is the clean text");
    return;
  }
  require(characters(line) == limit, "a cut message has as many characters as the limit");
  require(line.ends_with(ELLIPSIS), "a cut message ends in an ellipsis");
  require(clean.starts_with(std::string_view(line).substr(0, line.size() - ELLIPSIS.size())),
          "a cut message begins as the clean text does");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte sets the message limit (1 to 256); all of it is the text.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string clean = util::terminal_text(text);
  require(fuzz::is_one_line_safe(clean), "the clean text is one safe line of valid UTF-8");
  require(util::terminal_text(clean) == clean, "cleaning twice changes nothing");
  if (fuzz::is_one_line_safe(text)) {
    require(clean == text, "clean text passes unchanged");
  }
  require(characters(clean) <= text.size(), "cleaning never adds characters");
  const std::size_t limit = size == 0 ? 1 : std::size_t{data[0]} + 1;
  check_message_line(text, clean, limit);
  check_message_line(text, clean, util::LONGEST_MESSAGE);
  return 0;
}
