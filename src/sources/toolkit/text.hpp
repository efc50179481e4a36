#pragma once

#include <string>
#include <string_view>

namespace plovrin::sources {

// The text up to its first line break (LF, CR, VT, FF, U+001C-U+001E, NEL,
// U+2028, U+2029).
std::string first_line(std::string_view text);

// A name as failure messages show it: 'alice', "o'neil", with escapes for
// backslashes and characters that are not printable.
std::string quoted(std::string_view text);

} // namespace plovrin::sources
