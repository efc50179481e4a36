#include <util/columns.hpp>
#include <util/terminal_text.hpp>
#include <util/text.hpp>

#include <unicode/uchar.h>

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

} // namespace

std::size_t columns_of(std::string_view text) {
  std::size_t total = 0;
  for_each_character(text, [&](std::size_t, std::size_t, int32_t c) {
    total += columns_of_character(c);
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
  for_each_character(text, [&](std::size_t, std::size_t end, int32_t c) {
    const std::size_t width = columns_of_character(c);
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
