#include <util/text.hpp>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>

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

icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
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
