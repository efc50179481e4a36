#include <util/glob.hpp>

#include <gtest/gtest.h>

namespace plovrin::util {
namespace {

TEST(Glob, MatchesTheWholeNameIgnoringCase) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"debian/*", "debian/dpkg", true},
      {"debian/*", "Debian/DPKG", true},
      {"debian/*", "salsa/debian/dpkg", false},
      {"*/dpkg", "debian/dpkg", true},
      {"dpkg", "dpkg-dev", false},
      {"dpkg*", "dpkg-dev", true},
      {"?ython3-*", "python3-apt", true},
      {"?ython3-*", "ython3-apt", false},
      {"*", "", true},
      {"", "", true},
      {"", "x", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      // "?" takes one character, not one byte; case folds beyond ASCII.
      {"caf?", "café", true},
      {"ÄRGER/*", "ärger/x", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glob_matches(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
  }
}

} // namespace
} // namespace plovrin::util
