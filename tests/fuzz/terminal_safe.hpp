#pragma once

#include <string_view>

namespace plovrin::fuzz {

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF), judged by ICU rather than by the code under test.
bool is_valid_utf8(std::string_view text);

// Whether `text` is valid UTF-8 and fit for one line of a terminal: no C0 or
// C1 control character, no DEL, no line or paragraph separator and no
// bidirectional embedding, override or isolate.
bool is_one_line_safe(std::string_view text);

} // namespace plovrin::fuzz
