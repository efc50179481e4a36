/*
 * Tests edit_distance, which counts insertions, deletions, changes and swaps of neighbours in both
 * argument orders, and closest_name, which suggests a command or option near a mistyped word, or
 * nothing.
 */
#include <util/closest_name.hpp>

#include <gtest/gtest.h>

namespace plovrin::util {
namespace {

TEST(EditDistance, CountsInsertionsDeletionsChangesAndSwaps) {
  // "ca" to "abc" is 3, not 2: a swapped pair is not edited further.
  const struct {
    const char* a;
    const char* b;
    std::size_t distance;
  } cases[] = {
      {"github", "github", 0},
      {"gihub", "github", 1},
      {"githubb", "github", 1},
      {"gitlub", "github", 1},
      {"gitlb", "github", 2},
      {"gitlab", "github", 2},
      {"bst", "bts", 1},
      {"--tokn", "--token", 1},
      {"", "bts", 3},
      {"abc", "", 3},
      {"ca", "abc", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(edit_distance(c.a, c.b), c.distance);
    // The distance must not depend on which word comes first.
    EXPECT_EQ(edit_distance(c.b, c.a), c.distance);
  }
}

TEST(ClosestName, SuggestsOnlyANearCandidate) {
  const std::vector<std::string> commands{"launchpad", "github", "gitlab", "bts", "help"};
  const std::vector<std::string> options{
      "--help", "-h", "--since", "--until", "--period", "--token", "--api-url"};
  // "GitHub" differs from github only in case; "-x" is one change from "-h" yet gets nothing, so
  // one edit does not always suffice for a short word; "--api_url" is one change away.
  const struct {
    const char* word;
    const std::vector<std::string>& candidates;
    std::optional<std::string> expected;
  } cases[] = {
      {"gihub", commands, "github"},
      {"gitlb", commands, "gitlab"},
      // As near to github as to gitlab: the first listed wins.
      {"gitlub", commands, "github"},
      {"GitHub", commands, "github"},
      {"launchpda", commands, "launchpad"},
      {"bst", commands, "bts"},
      {"bt", commands, "bts"},
      {"hlep", commands, "help"},
      {"sourceforge", commands, std::nullopt},
      {"x", commands, std::nullopt},
      {"--tokn", options, "--token"},
      {"--sinec", options, "--since"},
      {"--api_url", options, "--api-url"},
      {"--untill", options, "--until"},
      {"--colour", options, std::nullopt},
      {"-x", options, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(closest_name(c.word, c.candidates), c.expected);
  }
}

} // namespace
} // namespace plovrin::util
