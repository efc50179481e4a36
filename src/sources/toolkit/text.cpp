#include <sources/toolkit/text.hpp>
#include <util/text.hpp>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdio>

namespace plovrin::sources {

namespace {

// Printable as a name is shown: not a control, format, surrogate, private-use
// or unassigned character, and not a separator other than the ASCII blank.
bool is_printable(UChar32 c) {
  if (c == ' ') {
    return true;
  }
  switch (u_charType(c)) {
  case U_CONTROL_CHAR:
  case U_FORMAT_CHAR:
  case U_SURROGATE:
  case U_PRIVATE_USE_CHAR:
  case U_UNASSIGNED:
  case U_SPACE_SEPARATOR:
  case U_LINE_SEPARATOR:
  case U_PARAGRAPH_SEPARATOR:
    return false;
  default:
    return true;
  }
}

std::string escape_code(UChar32 c) {
  std::array<char, 16> buffer{};
  if (c < 0x100) {
    std::snprintf(buffer.data(), buffer.size(), "\\x%02x", static_cast<unsigned>(c));
  } else if (c < 0x10000) {
    std::snprintf(buffer.data(), buffer.size(), "\\u%04x", static_cast<unsigned>(c));
  } else {
    std::snprintf(buffer.data(), buffer.size(), "\\U%08x", static_cast<unsigned>(c));
  }
  return buffer.data();
}

} // namespace

std::string first_line(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (util::line_break_at(text, pos) > 0) {
      return std::string(text.substr(0, pos));
    }
  }
  return std::string(text);
}

std::string quoted(std::string_view text) {
  const bool has_single = text.find('\'') != std::string_view::npos;
  const bool has_double = text.find('"') != std::string_view::npos;
  const char quote = has_single && !has_double ? '"' : '\'';
  std::string out(1, quote);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t pos = 0;
  while (pos < length) {
    const int32_t start = pos;
    UChar32 c = 0;
    U8_NEXT(bytes, pos, length, c);
    if (c < 0) {
      // A byte that is not UTF-8 is shown by its value.
      out += escape_code(bytes[start]);
      continue;
    }
    if (c == '\\') {
      out += "\\\\";
    } else if (c == quote) {
      out += '\\';
      out += quote;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (!is_printable(c)) {
      out += escape_code(c);
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  out += quote;
  return out;
}

} // namespace plovrin::sources
