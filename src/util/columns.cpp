#include <util/columns.hpp>
#include <util/terminal_text.hpp>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace plovrin::util {

namespace {

std::size_t columns_of_character(UChar32 c) {
  if (c < 0) {
    return 1; // shown as a replacement character
  }
  switch (u_charType(c)) {
  case U_NON_SPACING_MARK:
  case U_ENCLOSING_MARK:
  case U_FORMAT_CHAR:
    return 0;
  default:
    break;
  }
  const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

// Calls `each(start, end, columns)` for every character in turn until it
// returns false.
template <typename Each> void for_each_character(std::string_view text, Each each) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t pos = 0;
  while (pos < length) {
    const int32_t start = pos;
    UChar32 c = 0;
    U8_NEXT(bytes, pos, length, c);
    if (!each(static_cast<std::size_t>(start),
              static_cast<std::size_t>(pos),
              columns_of_character(c))) {
      return;
    }
  }
}

} // namespace

std::size_t columns_of(std::string_view text) {
  std::size_t total = 0;
  for_each_character(text, [&](std::size_t, std::size_t, std::size_t width) {
    total += width;
    return true;
  });
  return total;
}

std::string cut_to_columns(std::string_view text, std::size_t columns) {
  if (columns_of(text) <= columns) {
    return std::string(text);
  }
  if (columns == 0) {
    return {};
  }
  // Room for the ellipsis, which takes one column.
  std::size_t kept_bytes = 0;
  std::size_t used = 0;
  for_each_character(text, [&](std::size_t, std::size_t end, std::size_t width) {
    if (used + width > columns - 1) {
      return false;
    }
    used += width;
    kept_bytes = end;
    return true;
  });
  return std::string(text.substr(0, kept_bytes)) + std::string(ELLIPSIS);
}

} // namespace plovrin::util
