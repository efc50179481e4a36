#include <report/markdown_text.hpp>
#include <report/reference_breaks.hpp>
#include <util/terminal_text.hpp>

namespace plovrin::report {

namespace {

// Punctuation that opens or closes inline markup, or a block wherever a
// line starts (headings may also end with '#').
constexpr std::string_view ALWAYS_ESCAPED = "\\`*_[]#~|";

// Characters that start a list item, a thematic break or a setext underline
// only at the start of a line.
constexpr std::string_view ESCAPED_FIRST = "-+=";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The position of the '.' or ')' of an ordered list marker ("12." or "3)")
// at the start of `text`; npos when it has none.
std::size_t list_number_end(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && is_digit(text[digits])) {
    ++digits;
  }
  if (digits == 0 || digits == text.size() || (text[digits] != '.' && text[digits] != ')')) {
    return std::string_view::npos;
  }
  return digits;
}

std::string percent_encoded(unsigned char byte) {
  constexpr std::string_view HEX = "0123456789ABCDEF";
  return {'%', HEX[byte >> 4U], HEX[byte & 0xFU]};
}

// Whether the text is a link's, where nothing is read as a reference or an
// address, or plain text, where anything may be.
enum class Place { plain, link };

std::string rendered(std::string_view raw, Place place) {
  const std::string text = util::terminal_text(raw);
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    first = text.size();
  }
  std::size_t last = text.find_last_not_of(' ');
  last = last == std::string::npos ? 0 : last + 1;
  const std::size_t number_end = list_number_end(std::string_view(text).substr(first));

  std::string escaped;
  escaped.reserve(text.size() + text.size() / 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (place == Place::plain) {
      if (const std::size_t length = web_address_length(text, i); length > 0) {
        const std::string_view address = std::string_view(text).substr(i, length);
        escaped += "[" + rendered(address, Place::link) + "](" + link_destination(address) + ")";
        i += length - 1;
        continue;
      }
    }
    const char c = text[i];
    if (c == ' ' && (i < first || i >= last)) {
      // Blanks at either end would be dropped, or four of them read as code.
      escaped += "&#32;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '&') {
      escaped += "&amp;";
    } else if (ALWAYS_ESCAPED.find(c) != std::string_view::npos ||
               (i == first && ESCAPED_FIRST.find(c) != std::string_view::npos) ||
               (number_end != std::string_view::npos && i == first + number_end)) {
      escaped += '\\';
      escaped += c;
    } else {
      escaped += c;
    }
    if (place == Place::plain && breaks_after(text, i)) {
      escaped += WORD_JOINER;
    }
  }
  return escaped;
}

} // namespace

std::string markdown_text(std::string_view text) { return rendered(text, Place::plain); }

std::string markdown_link_text(std::string_view text) { return rendered(text, Place::link); }

std::string link_destination(std::string_view url) {
  std::string destination = "<";
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '<' || c == '>') {
      destination += percent_encoded(byte);
    } else if (c == '&') {
      // Entities are read in destinations, before any backslash escape.
      destination += "&amp;";
    } else if (c == '\\') {
      destination += "\\\\";
    } else {
      destination += c;
    }
  }
  return destination + ">";
}

} // namespace plovrin::report
