#include <util/closest_name.hpp>
#include <util/text.hpp>

#include <algorithm>

namespace plovrin::util {

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Optimal string alignment: the Levenshtein table plus neighbour swaps.
  std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) {
    table[i][0] = i;
  }
  for (std::size_t j = 0; j <= b.size(); ++j) {
    table[0][j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      table[i][j] =
          std::min({table[i - 1][j] + 1, table[i][j - 1] + 1, table[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        table[i][j] = std::min(table[i][j], table[i - 2][j - 2] + 1);
      }
    }
  }
  return table[a.size()][b.size()];
}

std::optional<std::string> closest_name(std::string_view word,
                                        const std::vector<std::string>& candidates) {
  std::optional<std::string> best;
  std::size_t best_distance = 3;
  for (const std::string& candidate : candidates) {
    // At least as many edits as the lengths differ: a long word (a key of a
    // megabyte) is not measured against every short name.
    if (word.size() > candidate.size() + 2 || candidate.size() > word.size() + 2) {
      continue;
    }
    const std::size_t distance = edit_distance(word, candidate);
    if (distance > 0 && distance < best_distance && 2 * distance < candidate.size()) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

std::string did_you_mean(const std::string& name, const std::vector<std::string>& known) {
  const auto close = closest_name(name, known);
  return close ? " (did you mean " + util::quoted(*close) + "?)" : std::string();
}

std::string unknown_name(const std::string& what,
                         const std::string& name,
                         const std::vector<std::string>& known) {
  return "unknown " + what + " " + util::quoted(name) + did_you_mean(name, known);
}

} // namespace plovrin::util
