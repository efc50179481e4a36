#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::util {

// Length in bytes of a line break starting at `pos` (LF, CR, VT, FF,
// U+001C-U+001E, NEL, U+2028, U+2029), or 0.
std::size_t line_break_at(std::string_view text, std::size_t pos);

// The text up to its first line break (LF, CR, VT, FF, U+001C-U+001E, NEL,
// U+2028, U+2029).
std::string first_line(std::string_view text);

// Calls `each(start, end, c)` for each character of a UTF-8 text in turn,
// with its bytes' bounds and its code point (negative for a byte that is not
// part of valid UTF-8, which counts as a character of its own), until it
// returns false.
void for_each_character(std::string_view text,
                        const std::function<bool(std::size_t, std::size_t, int32_t)>& each);

// A name as failure messages show it: 'alice', "o'neil", with escapes for
// backslashes and characters that are not printable.
std::string quoted(std::string_view text);

// The text without blanks, tabs and line breaks at either end.
std::string trim(std::string_view text);

// Whether two ASCII texts (header names, schemes) are equal without regard to case.
bool equals_ignoring_case(std::string_view a, std::string_view b);

// Unicode lower-casing of UTF-8 text.
std::string lower_case(std::string_view text);

// Unicode upper-casing of UTF-8 text.
std::string upper_case(std::string_view text);

// A decimal integer, blanks and line breaks around it allowed, with an
// optional sign directly before the digits; nothing for any other text or a
// value out of range.
std::optional<long long> parse_integer(std::string_view text);

// The first `characters` characters (not bytes) of a UTF-8 text, so a short
// prefix of an odd value never ends inside a sequence.
std::string leading_characters(std::string_view text, std::size_t characters);

// "1 commit", "3 commits": the count and its unit, plural but for one.
std::string counted(long long count, std::string_view unit);

// The parts in order with `separator` between each two.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

} // namespace plovrin::util
