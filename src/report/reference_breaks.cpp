#include <report/reference_breaks.hpp>
#include <util/text.hpp>

#include <algorithm>

namespace plovrin::report {

namespace {

// Signs that start a reference or mention when a name or number follows:
// GitLab's issues, merge requests, epics, snippets, milestones, labels and
// users, GitHub's issues and users.
constexpr std::string_view SIGILS = "#!&$%~@";

// GitHub links 7 to 40 hexadecimal digits standing alone to a commit.
constexpr std::size_t SHORTEST_COMMIT = 7;
constexpr std::size_t LONGEST_COMMIT = 40;
// A run is cut into pieces shorter than a commit id.
constexpr std::size_t COMMIT_PIECE = SHORTEST_COMMIT - 1;

// Punctuation GFM leaves out of the end of an address.
constexpr std::string_view TRAILING = "?!.,:*_~'\";";

bool is_decimal(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_word_character(char c) { return is_decimal(c) || is_ascii_letter(c) || c == '_'; }
bool is_hex_digit(char c) {
  return is_decimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_space_character(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char at_or_nul(std::string_view text, std::size_t at) { return at < text.size() ? text[at] : '\0'; }

bool starts_with_ignoring_case(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.size() - std::min(at, text.size()) >= prefix.size() &&
         util::equals_ignoring_case(text.substr(at, prefix.size()), prefix);
}

// Whether `text[at]` ends a piece of a run of hexadecimal digits that would
// be read as a commit id, other than its last digit.
bool ends_commit_piece(std::string_view text, std::size_t at) {
  if (!is_hex_digit(text[at])) {
    return false;
  }
  std::size_t start = at;
  while (start > 0 && is_hex_digit(text[start - 1]) && at - start <= LONGEST_COMMIT) {
    --start;
  }
  std::size_t end = at + 1;
  while (end < text.size() && is_hex_digit(text[end]) && end - start <= LONGEST_COMMIT) {
    ++end;
  }
  const std::size_t length = end - start;
  const bool alone = (start == 0 || !is_word_character(text[start - 1])) &&
                     !is_word_character(at_or_nul(text, end));
  return alone && length >= SHORTEST_COMMIT && length <= LONGEST_COMMIT && end != at + 1 &&
         (at - start + 1) % COMMIT_PIECE == 0;
}

} // namespace

bool breaks_after(std::string_view text, std::size_t at) {
  const char c = text[at];
  const char next = at_or_nul(text, at + 1);
  if (SIGILS.find(c) != std::string_view::npos) {
    return is_word_character(next) || next == '"' || next == '*';
  }
  if (c == '[') {
    return is_ascii_letter(next);
  }
  if (c == '-') {
    return at >= 2 && starts_with_ignoring_case(text, at - 2, "gh-") && is_decimal(next);
  }
  if (c == ':') {
    return starts_with_ignoring_case(text, at + 1, "//");
  }
  if ((c == 'w' || c == 'W') && at >= 2 && starts_with_ignoring_case(text, at - 2, "www.")) {
    return true;
  }
  return ends_commit_piece(text, at);
}

std::size_t web_address_length(std::string_view text, std::size_t at) {
  const char before = at == 0 ? ' ' : text[at - 1];
  if (!is_space_character(before) &&
      std::string_view("(*_~").find(before) == std::string_view::npos) {
    return 0;
  }
  std::size_t scheme = 0;
  if (starts_with_ignoring_case(text, at, "https://")) {
    scheme = 8;
  } else if (starts_with_ignoring_case(text, at, "http://")) {
    scheme = 7;
  } else {
    return 0;
  }
  std::size_t end = at + scheme;
  while (end < text.size() && !is_space_character(text[end]) && text[end] != '<' &&
         text[end] != '>') {
    ++end;
  }
  std::string_view address = text.substr(at, end - at);
  const auto ends_outside = [](std::string_view candidate) {
    return TRAILING.find(candidate.back()) != std::string_view::npos ||
           (candidate.back() == ')' &&
            std::ranges::count(candidate, ')') > std::ranges::count(candidate, '('));
  };
  while (address.size() > scheme && ends_outside(address)) {
    address.remove_suffix(1);
  }
  // An address names a host.
  const bool has_host = address.size() > scheme && is_word_character(address[scheme]);
  return has_host ? address.size() : 0;
}

} // namespace plovrin::report
