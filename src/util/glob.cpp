#include <util/glob.hpp>

#include <unicode/unistr.h>

#include <cstddef>
#include <vector>

namespace plovrin::util {

namespace {

// The characters of `text`, case folded, so that "?" takes a whole character
// and "Ä" matches "ä".
std::vector<UChar32> folded_characters(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.foldCase();
  std::vector<UChar32> characters;
  characters.reserve(static_cast<std::size_t>(unicode.countChar32()));
  for (int32_t index = 0; index < unicode.length(); index = unicode.moveIndex32(index, 1)) {
    characters.push_back(unicode.char32At(index));
  }
  return characters;
}

} // namespace

bool glob_matches(std::string_view pattern, std::string_view text) {
  const std::vector<UChar32> wanted = folded_characters(pattern);
  const std::vector<UChar32> given = folded_characters(text);
  // Greedy with one step back to the last "*": linear in practice, never
  // exponential, whatever the pattern.
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = wanted.size();
  std::size_t star_text = 0;
  while (t < given.size()) {
    if (p < wanted.size() && (wanted[p] == '?' || wanted[p] == given[t]) && wanted[p] != '*') {
      ++p;
      ++t;
    } else if (p < wanted.size() && wanted[p] == '*') {
      star = p++;
      star_text = t;
    } else if (star != wanted.size()) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < wanted.size() && wanted[p] == '*') {
    ++p;
  }
  return p == wanted.size();
}

} // namespace plovrin::util
