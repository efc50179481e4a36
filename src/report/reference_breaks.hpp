#pragma once

#include <cstddef>
#include <string_view>

namespace plovrin::report {

// U+2060 WORD JOINER: invisible, no line break, and no letter, digit or name
// character to the patterns by which GitHub and GitLab find references in
// the text of a rendered comment, so one put inside such a pattern makes the
// text read the same and refer to nothing.
inline constexpr std::string_view WORD_JOINER = "\u2060";

// Whether a WORD JOINER goes after `text[at]`, for plain text that either
// site would otherwise read as a reference, a mention or an address: "#12",
// "!3", "&4", "$5", "%v1", "~bug", "@alice", "[vulnerability:1]", "GH-5", a
// run of 7 to 40 hexadecimal digits (a commit), "www.", an e-mail address
// (through its '@') and the "://" of an address this renderer leaves
// unlinked.
bool breaks_after(std::string_view text, std::size_t at);

// The length of the http:// or https:// address that begins a word at `at`
// (after a blank, '(', '*', '_' or '~', as GFM's autolinks do), without the
// punctuation that ends a sentence or an unmatched ')'; 0 when none does.
std::size_t web_address_length(std::string_view text, std::size_t at);

} // namespace plovrin::report
