#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plovrin::config {

// The most parts a dotted key or table name may have, and the deepest that
// tables, arrays and inline tables may nest, the parts of keys counted: the
// TOML parser recurses once per level and would run out of stack on a deep
// enough text long before its size limits.
inline constexpr std::size_t MAX_KEY_PARTS = 64;
inline constexpr std::size_t MAX_NESTING = 64;

// Where the text first goes past one of the limits, and which.
struct NestingProblem {
  std::size_t line = 0;   // from 1
  std::size_t column = 0; // from 1, in characters
  std::string what{};
};

// A lexical pass over TOML text that follows strings and comments, so that
// dots and brackets inside them are not counted, and keys, table headers,
// arrays and inline tables. Text that is not valid TOML is left for the
// parser to report.
std::optional<NestingProblem> nesting_problem(std::string_view text);

} // namespace plovrin::config
