#include <fuzz/terminal_safe.hpp>

#include <unicode/utf8.h>

#include <cstdint>

namespace plovrin::fuzz {

namespace {

bool is_unsafe(UChar32 c) {
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool separator = c == 0x2028 || c == 0x2029;
  const bool direction = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  return control || separator || direction;
}

// Calls `visit` with each code point; false when a sequence is ill-formed.
template <class Visit> bool each_code_point(std::string_view text, Visit visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t pos = 0;
  while (pos < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, pos, length, c);
    if (c < 0 || !visit(c)) {
      return false;
    }
  }
  return true;
}

} // namespace

bool is_valid_utf8(std::string_view text) {
  return each_code_point(text, [](UChar32) { return true; });
}

bool is_one_line_safe(std::string_view text) {
  return each_code_point(text, [](UChar32 c) { return !is_unsafe(c); });
}

} // namespace plovrin::fuzz
