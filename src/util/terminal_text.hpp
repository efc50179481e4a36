#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plovrin::util {

// The longest warning or error line, in characters.
inline constexpr std::size_t LONGEST_MESSAGE = 500;

// What ends a text that was cut.
inline constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";

// A text from a service made safe to print as one line of a terminal: each
// line break (CR LF counting as one) and each tab becomes a blank; every other
// C0 or C1 control character, DEL and each byte that is not part of valid
// UTF-8 becomes U+FFFD; the bidirectional embeddings, overrides and isolates
// (U+202A-U+202E, U+2066-U+2069) are removed. The result holds none of them,
// and cleaning it again changes nothing.
std::string terminal_text(std::string_view text);

// The terminal text cut to at most `limit` characters, its last one "…" when
// it was cut: a message is read, not stored.
std::string message_line(std::string_view text, std::size_t limit = LONGEST_MESSAGE);

} // namespace plovrin::util
