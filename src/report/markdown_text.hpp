#pragma once

#include <string>
#include <string_view>

namespace plovrin::report {

// `text` as CommonMark inline content that renders as exactly its characters
// on one line, wherever on a line it is put: never emphasis, code, HTML, an
// entity, a heading, a list or a quote. An http:// or https:// address that
// begins a word becomes a link to itself; anything GitHub or GitLab would
// read as a reference, a mention or another address gets an invisible WORD
// JOINER (see reference_breaks.hpp), so a pasted report refers to nothing
// and notifies nobody. Line breaks and other control characters first become
// what util::terminal_text makes of them.
std::string markdown_text(std::string_view text);

// `text` as the text of a link, "[…]": the same characters, neither site
// reads references, mentions or addresses inside a link, so nothing is
// added to them.
std::string markdown_link_text(std::string_view text);

// `url` as a link destination in pointy brackets, "<https://…>", that gives
// back the same address: the characters that would end it or be read as an
// escape or an entity are escaped, blanks, controls, '<', '>' and non-ASCII
// bytes percent-encoded.
std::string link_destination(std::string_view url);

} // namespace plovrin::report
