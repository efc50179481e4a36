#pragma once

#include <string>
#include <string_view>

namespace plovrin::report {

// `text` as CommonMark inline content that renders as exactly its characters
// on one line, wherever on a line it is put: never emphasis, code, a link,
// HTML, an entity, a heading, a list or a quote. Line breaks and other
// control characters first become what util::terminal_text makes of them.
std::string markdown_text(std::string_view text);

// `url` as a link destination in pointy brackets, "<https://…>", that gives
// back the same address: the characters that would end it or be read as an
// escape or an entity are escaped, blanks, controls, '<', '>' and non-ASCII
// bytes percent-encoded.
std::string link_destination(std::string_view url);

} // namespace plovrin::report
