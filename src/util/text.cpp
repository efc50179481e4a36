#include <util/text.hpp>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace plovrin::util {

namespace {

// Length in bytes of a blank, tab or line break starting at `pos`, or 0.
std::size_t space_at(std::string_view text, std::size_t pos) {
  return text[pos] == ' ' || text[pos] == '\t' ? 1 : line_break_at(text, pos);
}

// Length in bytes of a blank, tab or line break ending just before `end`, or 0.
std::size_t space_before(std::string_view text, std::size_t end) {
  for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
    if (space_at(text, end - length) == length) {
      return length;
    }
  }
  return 0;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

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

std::size_t line_break_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0U;
  };
  switch (byte(pos)) {
  case '\n':
  case '\r':
  case '\v':
  case '\f':
  case 0x1c:
  case 0x1d:
  case 0x1e:
    return 1;
  case 0xc2: // NEL
    return byte(pos + 1) == 0x85 ? 2 : 0;
  case 0xe2: // LINE SEPARATOR, PARAGRAPH SEPARATOR
    return byte(pos + 1) == 0x80 && (byte(pos + 2) == 0xa8 || byte(pos + 2) == 0xa9) ? 3 : 0;
  default:
    return 0;
  }
}

std::string first_line(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (line_break_at(text, pos) > 0) {
      return std::string(text.substr(0, pos));
    }
  }
  return std::string(text);
}

void for_each_character(std::string_view text,
                        const std::function<bool(std::size_t, std::size_t, int32_t)>& each) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t pos = 0;
  while (pos < length) {
    const int32_t start = pos;
    UChar32 c = 0;
    U8_NEXT(bytes, pos, length, c);
    if (!each(static_cast<std::size_t>(start), static_cast<std::size_t>(pos), c)) {
      return;
    }
  }
}

std::string quoted(std::string_view text) {
  const bool has_single = text.find('\'') != std::string_view::npos;
  const bool has_double = text.find('"') != std::string_view::npos;
  const char quote = has_single && !has_double ? '"' : '\'';
  std::string out(1, quote);
  for_each_character(text, [&](std::size_t start, std::size_t end, int32_t c) {
    if (c < 0) {
      // A byte that is not UTF-8 is shown by its value.
      out += escape_code(static_cast<unsigned char>(text[start]));
    } else if (c == '\\') {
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
      out.append(text.substr(start, end - start));
    }
    return true;
  });
  out += quote;
  return out;
}

std::string trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end) {
    const std::size_t length = space_at(text, begin);
    if (length == 0) {
      break;
    }
    begin += length;
  }
  while (end > begin) {
    const std::size_t length = space_before(text.substr(0, end), end);
    if (length == 0 || end - length < begin) {
      break;
    }
    end -= length;
  }
  return std::string(text.substr(begin, end - begin));
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

std::string lower_case(std::string_view text) {
  std::string out;
  unicode(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

std::string upper_case(std::string_view text) {
  std::string out;
  unicode(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

std::optional<long long> parse_integer(std::string_view text) {
  std::string digits = trim(text);
  // from_chars takes a minus sign but no plus sign.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
    digits.erase(0, 1);
  }
  long long number = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  if (digits.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return number;
}

std::string counted(long long count, std::string_view unit) {
  return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      text += separator;
    }
    text += parts[i];
  }
  return text;
}

std::string leading_characters(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  std::size_t seen = 0;
  while (end < text.size()) {
    const bool starts_character = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    if (starts_character && seen++ == characters) {
      break;
    }
    ++end;
  }
  return std::string(text.substr(0, end));
}

} // namespace plovrin::util
