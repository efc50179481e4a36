#pragma once

#include <string_view>

namespace plovrin::util {

// Whether `text` matches the shell-style `pattern` as a whole, ignoring case:
// "*" stands for any run of characters, "?" for one character, anything else
// for itself.
bool glob_matches(std::string_view pattern, std::string_view text);

} // namespace plovrin::util
