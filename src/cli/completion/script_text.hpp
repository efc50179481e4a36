#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plovrin::cli::completion {

// What the three script writers share: quoting, names and filling in the
// @NAME@ marks of a script's fixed text.

// `text` as one word of bash or zsh: as it is when no character in it means
// anything to the shell ("--service"), single-quoted otherwise ('it'\''s').
std::string sh_word(std::string_view text);

// `text` as one word of fish: as it is, or single-quoted with a backslash
// before each backslash and quote ('it\'s').
std::string fish_word(std::string_view text);

// The name of the completion function of `program`: "_plovrin", with any
// character a function name cannot hold as "_".
std::string completion_function(std::string_view program);

// `text` with each mark of `values` ("@FUNCTION@") replaced by its text.
std::string filled(std::string_view text,
                   const std::vector<std::pair<std::string_view, std::string>>& values);

} // namespace plovrin::cli::completion
