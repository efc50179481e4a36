#include <support/four_services.hpp>

#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

// Which sections each account reports: `report --sections` over the
// account's own `sections`, over `[defaults] sections`, over all of them.
class ConfigSections : public FourServices {};

TEST_F(ConfigSections, CommandLineWinsOverTheAccountWhichWinsOverTheDefaults) {
  const struct {
    std::string defaults;        // [defaults] sections, when set
    std::string github_sections; // the github account's own, when set
    std::vector<std::string> command_line;
    std::string github_chosen; // --sections of the same report made alone; "": none
    std::string bts_chosen;
  } cases[] = {
      {"", "", {}, "", ""},
      {R"(["authored", "filed"])", "", {}, "authored", "filed"},
      {R"(["authored", "filed"])", R"(["commits"])", {}, "commits", "filed"},
      {"", R"("issues")", {}, "issues", ""},
      {R"("all")", R"(["commits", "reviewed"])", {}, "reviewed,commits", "all"},
      {R"(["authored", "filed"])",
       R"(["commits"])",
       {"--sections", "owned,issues"},
       "issues",
       "owned"},
      {R"(["authored", "filed"])", R"(["commits"])", {"--sections", "all"}, "all", "all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.defaults + " / " + c.github_sections + " / " +
                 ::testing::PrintToString(c.command_line));
    const std::string config =
        (c.defaults.empty() ? "" : "[defaults]\nsections = " + c.defaults + "\n\n") +
        github_entry(c.github_sections.empty() ? "" : "sections = " + c.github_sections) +
        bts_entry();
    const RunResult combined = report(config, c.command_line);
    const auto alone = [](const std::string& chosen) {
      return chosen.empty() ? std::vector<std::string>{}
                            : std::vector<std::string>{"--sections", chosen};
    };
    const RunResult github_alone = single("github", "", alone(c.github_chosen));
    const RunResult bts_alone = single("bts", "", alone(c.bts_chosen));
    ASSERT_EQ(github_alone.exit_code, 0) << github_alone.err;
    ASSERT_EQ(bts_alone.exit_code, 0) << bts_alone.err;
    EXPECT_EQ(combined.exit_code, 0) << combined.err;
    EXPECT_EQ(combined.out, github_alone.out + "\n" + bts_alone.out);
  }
}

TEST_F(ConfigSections, NamesAnAccountsServiceLacksAreIgnoredForThatAccount) {
  const RunResult combined = report(github_entry() + bts_entry(), {"--sections", "authored"});
  EXPECT_EQ(combined.exit_code, 0) << combined.err;
  const std::string github_part = single("github", "", {"--sections", "authored"}).out;
  ASSERT_EQ(combined.out.substr(0, github_part.size()), github_part);
  // The bug tracker account keeps none of its sections: its header alone,
  // and not a question asked.
  EXPECT_EQ(combined.out.substr(github_part.size()),
            "\nActivity report — debian-bts / ~alice@example.org\n"
            "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n");
  EXPECT_TRUE(bts.calls().empty());
}

TEST_F(ConfigSections, UnknownNamesAreUsageErrorsWithTheirPlace) {
  const std::string file = (dir.path() / "config.toml").string();
  const struct {
    std::string config;
    std::string message;
  } cases[] = {
      {"[defaults]\nsections = [\"authored\", \"autored\"]\n\n",
       ":2:25: unknown section 'autored' (did you mean 'authored'?)"},
      // A name of another service is unknown to the account's own.
      {"[[account]]\ntype = \"bts\"\nuser = \"a\"\nsections = [\"filed\", \"authored\"]\n\n",
       ":4:22: unknown section 'authored'"},
      {"[[account]]\ntype = \"bts\"\nuser = \"a\"\nsections = \"filled\"\n\n",
       ":4:12: unknown section 'filled' (did you mean 'filed'?)"},
      {"[defaults]\nsections = []\n\n", ":2:12: sections must name at least one section"},
      {"[defaults]\nsections = [1]\n\n", ":2:13: sections must be a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    const RunResult run = report(c.config + github_entry());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: " + file + c.message + "\n");
  }
  const RunResult command_line = report(github_entry(), {"--sections", "authored,comits"});
  EXPECT_EQ(command_line.exit_code, 2);
  EXPECT_EQ(command_line.err.substr(command_line.err.find('\n') + 1),
            "plovrin report: error: unknown section 'comits' (did you mean 'commits'?)\n");
  EXPECT_EQ(requests_seen(), 0u);
}

} // namespace
} // namespace plovrin::testing
