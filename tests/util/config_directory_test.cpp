#include <support/environment_of.hpp>
#include <util/config_directory.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::util {
namespace {

TEST(ConfigDirectory, AbsoluteXdgThenHomeElseNothing) {
  using Variables = std::map<std::string, std::string>;
  const struct {
    Variables variables;
    std::optional<std::filesystem::path> expected;
  } cases[] = {
      {{{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/home/a"}}, "/x/conf/plovrin"},
      {{{"XDG_CONFIG_HOME", "/x/conf"}}, "/x/conf/plovrin"},
      // A relative XDG_CONFIG_HOME is ignored, as is an empty one.
      {{{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/home/a"}}, "/home/a/.config/plovrin"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/a"}}, "/home/a/.config/plovrin"},
      {{{"HOME", "/home/a"}}, "/home/a/.config/plovrin"},
      {{{"XDG_CONFIG_HOME", "conf"}, {"HOME", ""}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(config_directory(system::environment_of(c.variables)), c.expected)
        << ::testing::PrintToString(std::vector(c.variables.begin(), c.variables.end()));
  }
}

} // namespace
} // namespace plovrin::util
