#include <util/terminal_text.hpp>
#include <util/text.hpp>

namespace plovrin::util {

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at `pos` and its code point, or a
// length of 0 when the bytes there are not one (overlong forms, surrogates
// and values above U+10FFFF included).
std::pair<std::size_t, char32_t> code_point_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0U;
  };
  const unsigned lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    return {1, lead};
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return {0, 0};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return {0, 0};
    }
    value = (value << 6) | (byte(i) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {0, 0};
  }
  return {length, value};
}

bool is_direction_control(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

} // namespace

std::string terminal_text(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.substr(pos).starts_with("\r\n")) {
      clean += ' ';
      pos += 2;
      continue;
    }
    if (const std::size_t line_break = line_break_at(text, pos);
        line_break > 0 || text[pos] == '\t') {
      clean += ' ';
      pos += line_break > 0 ? line_break : 1;
      continue;
    }
    const auto [length, c] = code_point_at(text, pos);
    if (length == 0) {
      clean += REPLACEMENT;
      ++pos;
      continue;
    }
    if (is_control(c)) {
      clean += REPLACEMENT;
    } else if (!is_direction_control(c)) {
      clean += text.substr(pos, length);
    }
    pos += length;
  }
  return clean;
}

std::string message_line(std::string_view text, std::size_t limit) {
  std::string clean = terminal_text(text);
  // The clean text is valid UTF-8: each byte that is no continuation byte
  // starts a character.
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < clean.size(); ++pos) {
    if ((static_cast<unsigned char>(clean[pos]) & 0xC0) == 0x80) {
      continue;
    }
    ++characters;
    // The last character that fits: the ellipsis takes its place unless
    // nothing follows it.
    if (characters == limit && pos + code_point_at(clean, pos).first < clean.size()) {
      clean.resize(pos);
      return clean + std::string(ELLIPSIS);
    }
  }
  return clean;
}

} // namespace plovrin::util
