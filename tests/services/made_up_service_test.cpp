// A fifth service made up here, in the test tree only, reaches every place
// that knows services through the list a run is given: the command line, a
// config file account and its token, help and the shell completion.
#include <cli/run.hpp>
#include <services/all.hpp>
#include <sources/service_table.hpp>
#include <sources/toolkit/chosen_sections.hpp>
#include <support/run_binary.hpp>
#include <support/run_in_process.hpp>
#include <util/text.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct ForgeOptions {
  std::string url = "https://forge.example";
  std::optional<std::string> token;
  std::optional<sources::ConfiguredToken> configured;
  bool archived = false;
};

const sources::Service& forge();

// Reports what it was built with and asked for, as one entry.
class ForgeSource : public sources::ActivitySource {
public:
  explicit ForgeSource(ForgeOptions options) : options_(std::move(options)) {}

  Findings collect(const std::vector<std::string>& users,
                   const Window& window,
                   const sources::SectionChoice& choice) override {
    sources::ChosenSections chosen(forge().sections(), choice);
    const std::string seen = util::joined(users, "+") + " at " + options_.url +
                             " token=" + options_.token.value_or(configured_token()) +
                             (options_.archived ? " archived" : "") + " from " +
                             date_text(window.since);
    chosen.fill("forged", {ActivityEntry{{seen}}});
    return Findings{chosen.take(), {}, std::nullopt};
  }

private:
  std::string configured_token() const {
    return options_.configured ? options_.configured->token.value_or("none") : "none";
  }

  ForgeOptions options_;
};

const sources::Service& forge() {
  static const sources::TableService<ForgeOptions, ForgeSource> declared({
      .command = "forge",
      .source_name = "the-forge",
      .help = "Forge activity.",
      .user_name = "username",
      .user_help = "Forge username.",
      .token = &ForgeOptions::configured,
      .options = {{.name = "url",
                   .help = "Forge address.",
                   .kind = sources::ValueKind::Address,
                   .field = &ForgeOptions::url},
                  {.name = "token",
                   .help = "Forge token.",
                   .kind = sources::ValueKind::Text,
                   .field = &ForgeOptions::token,
                   .details = {.place = sources::OptionPlace::CommandLineOnly}},
                  {.name = "archived",
                   .help = "Archived projects too.",
                   .kind = sources::ValueKind::Flag,
                   .field = &ForgeOptions::archived}},
      .sections = {{"forged", "Forged", "What the source was built with and asked for."}},
  });
  return declared;
}

using Outcome = testing::InProcessRun;

Outcome run_with_forge(std::vector<std::string> args) {
  return testing::run_in_process(std::move(args), [](cli::RunContext& context) {
    context.now = [] { return make_datetime(2024, 3, 10, 12); };
    context.env = [](const std::string& name) {
      return name == "FORGE_SECRET" ? std::optional<std::string>("s3cret") : std::nullopt;
    };
    context.services.push_back(&forge());
  });
}

TEST(MadeUpService, RunsFromTheCommandLine) {
  const Outcome outcome = run_with_forge(
      {"forge", "alice", "--url", "https://f.example", "--token", "t", "--archived"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            "Activity report — the-forge / ~alice\n"
            "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n\n"
            "Forged (1)\n"
            "  alice at https://f.example token=t archived from 2024-03-03\n");

  const Outcome refused = run_with_forge({"forge", "alice", "--url", "f.example"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, HasSubstr("--url must be an http:// or https:// address"));
}

TEST(MadeUpService, RunsAsAConfigFileAccountWithItsToken) {
  testing::TempDir dir;
  const auto file = dir.write("config.toml",
                              "[[account]]\ntype = \"forge\"\nuser = \"bob\"\n"
                              "url = \"https://g.example\"\ntoken-env = \"FORGE_SECRET\"\n\n"
                              "[[account]]\ntype = \"forge\"\nuser = \"carol\"\n"
                              "token-command = [\"/bin/echo\", \"printed\"]\n");
  const Outcome outcome = run_with_forge(
      {"report", "--config", file.string(), "--since", "2024-03-01", "--until", "2024-03-08"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_THAT(outcome.out, HasSubstr("Activity report — the-forge / ~bob\n"));
  EXPECT_THAT(outcome.out, HasSubstr("bob at https://g.example token=s3cret from 2024-03-01"));
  EXPECT_THAT(outcome.out, HasSubstr("carol at https://forge.example token=printed from"));

  const auto unknown_key =
      dir.write("bad.toml", "[[account]]\ntype = \"forge\"\nuser = \"bob\"\ncolour = \"red\"\n");
  const Outcome refused = run_with_forge({"report", "--config", unknown_key.string()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, HasSubstr("4:1: unknown key 'colour' in a forge account"));
}

TEST(MadeUpService, AppearsInHelpAndCompletion) {
  const Outcome help = run_with_forge({"help"});
  EXPECT_THAT(help.out, HasSubstr("  forge                       Forge activity.\n"));
  const Outcome own_help = run_with_forge({"help", "forge"});
  EXPECT_THAT(own_help.out, HasSubstr("--archived"));
  EXPECT_THAT(own_help.out, HasSubstr("Forge username."));

  for (const char* shell : {"bash", "zsh", "fish"}) {
    SCOPED_TRACE(shell);
    const Outcome completion = run_with_forge({"--completion", shell});
    ASSERT_EQ(completion.status, 0) << completion.err;
    EXPECT_THAT(completion.out, HasSubstr("forge"));
    EXPECT_THAT(completion.out, HasSubstr("archived"));
  }
  // The real program's list does not hold it.
  EXPECT_THAT(testing::run_in_process({"help"}).out, Not(HasSubstr("forge")));
}

TEST(MadeUpService, DeclaresItsSectionsForHelpAndTheOption) {
  EXPECT_THAT(run_with_forge({"help", "sections"}).out,
              HasSubstr("\nforge\n* forged            Forged — What the source was built with and "
                        "asked for.\n"));
  const Outcome chosen = run_with_forge({"forge", "alice", "--sections", "forged"});
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_THAT(chosen.out, HasSubstr("Forged (1)\n"));
  const Outcome refused = run_with_forge({"forge", "alice", "--sections", "forge"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, HasSubstr("unknown section 'forge' (did you mean 'forged'?)"));
}

} // namespace
} // namespace plovrin
