// The text rules: first_line is the longest prefix without a line break;
// trim removes exactly the blanks and line breaks at either end; quoted shows
// any text on one safe line and, for UTF-8 text, can be read back to it;
// lower_case and upper_case give valid UTF-8 and are stable; parse_integer
// reads exactly the signed decimal numbers.
#include <fuzz/check.hpp>
#include <fuzz/terminal_safe.hpp>
#include <util/text.hpp>

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace plovrin;
using plovrin::fuzz::require;

bool has_line_break(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (util::line_break_at(text, pos) > 0) {
      return true;
    }
  }
  return false;
}

bool starts_with_space(std::string_view text) {
  return !text.empty() &&
         (text.front() == ' ' || text.front() == '\t' || util::line_break_at(text, 0) > 0);
}

bool ends_with_space(std::string_view text) {
  if (text.ends_with(' ') || text.ends_with('\t')) {
    return true;
  }
  for (std::size_t length = 1; length <= std::min<std::size_t>(3, text.size()); ++length) {
    if (util::line_break_at(text, text.size() - length) == length) {
      return true;
    }
  }
  return false;
}

void check_first_line(const std::string& text) {
  const std::string line = util::first_line(text);
  require(text.starts_with(line), "the first line is a prefix of the text");
  require(!has_line_break(line), "the first line holds no line break");
  require(line.size() == text.size() || util::line_break_at(text, line.size()) > 0,
          "the first line ends at a line break or at the end");
}

void check_trim(const std::string& text) {
  const std::string trimmed = util::trim(text);
  require(text.find(trimmed) != std::string::npos, "the trimmed text is part of the text");
  require(!starts_with_space(trimmed) && !ends_with_space(trimmed),
          "no blank or line break is left at either end");
  require(util::trim(" \t" + text + "\r\n\xe2\x80\xa8") == trimmed,
          "blanks and line breaks added at the ends are removed as well");
}

void append_code_point(std::string& out, UChar32 c) {
  std::array<std::uint8_t, U8_MAX_LENGTH> bytes{};
  std::int32_t length = 0;
  UBool failed = false;
  U8_APPEND(bytes.data(), length, U8_MAX_LENGTH, c, failed);
  require(!failed, "an escape names a code point");
  out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(length));
}

// The text that a quoted form shows; nothing when the form is not one.
std::optional<std::string> unquote(std::string_view shown) {
  if (shown.size() < 2 || (shown.front() != '\'' && shown.front() != '"') ||
      shown.back() != shown.front()) {
    return std::nullopt;
  }
  const char quote = shown.front();
  const std::string_view inner = shown.substr(1, shown.size() - 2);
  std::string text;
  for (std::size_t pos = 0; pos < inner.size(); ++pos) {
    if (inner[pos] == quote) {
      return std::nullopt; // an unescaped quote would end the name early
    }
    if (inner[pos] != '\\') {
      text += inner[pos];
      continue;
    }
    if (++pos == inner.size()) {
      return std::nullopt;
    }
    const char kind = inner[pos];
    const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
    if (digits == 0) {
      const std::string_view plain = "\\'\"";
      if (kind == 't' || kind == 'n' || kind == 'r') {
        text += kind == 't' ? '\t' : kind == 'n' ? '\n' : '\r';
      } else if (plain.find(kind) != std::string_view::npos) {
        text += kind;
      } else {
        return std::nullopt;
      }
      continue;
    }
    const std::string hex(inner.substr(pos + 1, digits));
    if (hex.size() != digits || hex.find_first_not_of("0123456789abcdef") != std::string::npos) {
      return std::nullopt;
    }
    append_code_point(text, static_cast<UChar32>(std::stoul(hex, nullptr, 16)));
    pos += digits;
  }
  return text;
}

void check_quoted(const std::string& text) {
  const std::string shown = util::quoted(text);
  require(shown.size() >= 2 && (shown.front() == '\'' || shown.front() == '"') &&
              shown.back() == shown.front(),
          "a quoted name is wrapped in one kind of quote");
  require(fuzz::is_one_line_safe(shown), "a quoted name is one safe line of valid UTF-8");
  if (fuzz::is_valid_utf8(text)) {
    require(unquote(shown) == text, "a quoted UTF-8 name reads back to the name");
  }
}

bool is_ascii(std::string_view text) {
  return std::all_of(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void check_case(const std::string& text) {
  const std::string lower = util::lower_case(text);
  const std::string upper = util::upper_case(text);
  require(fuzz::is_valid_utf8(lower) && fuzz::is_valid_utf8(upper), "cased text is valid UTF-8");
  require(util::lower_case(lower) == lower, "lower-casing twice changes nothing");
  require(util::upper_case(upper) == upper, "upper-casing twice changes nothing");
  if (is_ascii(text)) {
    std::string ascii = text;
    std::transform(ascii.begin(), ascii.end(), ascii.begin(), [](char c) {
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
    require(lower == ascii, "ASCII text is lower-cased letter by letter");
  }
}

void check_integer(const std::string& text) {
  std::string number = util::trim(text);
  if (number.starts_with('+') && number.size() > 1 && number[1] != '-') {
    number.erase(0, 1);
  }
  const std::string_view digits = std::string_view(number).substr(number.starts_with('-') ? 1 : 0);
  const bool decimal =
      !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  const auto parsed = util::parse_integer(text);
  require(!parsed || decimal, "only a signed decimal number is read");
  if (parsed) {
    require(util::parse_integer(std::to_string(*parsed)) == parsed, "a number reads back");
  } else if (decimal) {
    // Out of range: at least 19 digits after the leading zeros.
    const auto first = digits.find_first_not_of('0');
    require(first != std::string_view::npos && digits.size() - first >= 19,
            "every decimal number in range is read");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_first_line(text);
  check_trim(text);
  check_quoted(text);
  check_case(text);
  check_integer(text);
  return 0;
}
