#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::util {

// The number of single-character insertions, deletions, substitutions and
// swaps of two neighbours that turn `a` into `b`.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The candidate that `word` is most likely a misspelling of: the nearest one,
// when it is at most two edits away and those edits change less than half of
// it (so a short name does not match everything). The first of equally near
// candidates wins; a candidate equal to `word` is no suggestion.
std::optional<std::string> closest_name(std::string_view word,
                                        const std::vector<std::string>& candidates);

// " (did you mean 'github'?)", naming the closest of `known` to `name`; empty
// when none is close.
std::string did_you_mean(const std::string& name, const std::vector<std::string>& known);

// "unknown command 'gihub' (did you mean 'github'?)": a name that is none of
// `known`, with the closest of them when one is close.
std::string unknown_name(const std::string& what,
                         const std::string& name,
                         const std::vector<std::string>& known);

} // namespace plovrin::util
