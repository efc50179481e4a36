#include <CLI/CLI.hpp>
#include <cli/completion/command_tree.hpp>
#include <cli/completion/completion_script.hpp>
#include <process/process.hpp>
#include <sources/value_names.hpp>
#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace plovrin::testing {
namespace {

namespace fs = std::filesystem;
using cli::completion::ValueCompletion;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAreArray;

// Where each shell looks for the completion of plovrin below an install prefix.
const std::pair<const char*, const char*> INSTALLED[] = {
    {"bash", "share/bash-completion/completions/plovrin"},
    {"zsh", "share/zsh/vendor-completions/_plovrin"},
    {"fish", "share/fish/vendor_completions.d/plovrin.fish"},
};

bool on_path(const std::string& program) {
  std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
  for (std::string directory; std::getline(path, directory, ':');) {
    if (!directory.empty() && fs::exists(fs::path(directory) / program)) {
      return true;
    }
  }
  return false;
}

// The words that `shell` offers for `line`, with the scripts installed below `prefix`.
std::vector<std::string>
offers(const std::string& shell, const fs::path& prefix, const std::string& line) {
  process::ProcessOptions options;
  options.timeout = std::chrono::seconds(60);
  const process::ProcessResult result = process::run_process(
      PLOVRIN_SCRIPTS "/completion-offers", {shell, prefix.string(), line}, options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  std::vector<std::string> words;
  std::istringstream lines(result.out);
  for (std::string word; std::getline(lines, word);) {
    words.push_back(word);
  }
  return words;
}

TEST(CompletionScript, QuotesAndDollarsAndBackquotesAreOfferedAsTheyAreAndNeverRun) {
  if (!on_path("bash") || !on_path("zsh") || !on_path("fish") ||
      !fs::exists("/usr/share/bash-completion/bash_completion")) {
    GTEST_SKIP() << "needs bash, bash-completion, zsh and fish (scripts/install-deps)";
  }
  const TempDir prefix;
  const std::string touch = "touch " + (prefix.path() / "ran").string();
  const std::vector<std::string> values = {
      "it's", "say \"hi\"", "$HOME", "$(" + touch + ")", "`" + touch + "`", "back\\slash", "a]b:c"};
  const std::string help = "Say \"it's\" ]:[ 100% $HOME `" + touch + "` $(" + touch + ") \\";
  CLI::App app{"", "plovrin"};
  std::string value;
  bool flag = false;
  CLI::App* command = app.add_subcommand("pick", help);
  command->add_option("--value", value, help)->check(CLI::IsMember(values));
  command->add_flag("--plain", flag, help);
  for (const auto& [shell, file] : INSTALLED) {
    prefix.write(file, cli::completion::completion_script(app, shell));
  }

  for (const char* shell : {"bash", "bash-plain", "zsh", "fish"}) {
    SCOPED_TRACE(shell);
    EXPECT_THAT(offers(shell, prefix.path(), "plovrin pick --value "),
                UnorderedElementsAreArray(values));
    // The help texts are shown beside these.
    EXPECT_THAT(offers(shell, prefix.path(), "plovrin pick --"),
                UnorderedElementsAreArray({"--help", "--plain", "--value"}));
    EXPECT_THAT(offers(shell, prefix.path(), "plovrin p"), UnorderedElementsAreArray({"pick"}));
  }
  EXPECT_FALSE(fs::exists(prefix.path() / "ran"));
}

TEST(CommandTree, EachOptionCompletesWhatItsDefinitionAllows) {
  CLI::App app{"", "plovrin"};
  std::string text;
  std::vector<std::string> names;
  bool flag = false;
  CLI::App* command = app.add_subcommand("run", "Runs.");
  command->add_option("--service", text)->check(CLI::IsMember({"production", "staging"}));
  command->add_option("--mode", text)->check(CLI::IsMember({"Fast", "slow"}, CLI::ignore_case));
  command->add_option("--format", text)
      ->type_name("{text,json}")
      ->check(CLI::IsMember({"text", "json"}).description(""));
  command->add_option("--config", text)->type_name(sources::FILE_VALUE);
  CLI::Option* since = command->add_option("--since", text);
  command->add_option("--period", text)->type_name(sources::PERIOD_VALUE)->excludes(since);
  command->add_option("--level", text)
      ->transform(CLI::CheckedTransformer(std::map<std::string, int>{{"low", 1}, {"high", 2}}));
  command->add_option("--input", text)->check(CLI::ExistingFile);
  command->add_option("--range", text)->check(CLI::Range(1, 9));
  command->add_flag("--quiet,-q", flag);
  command->add_option("--secret", text)->group("");
  command->add_option("NAME", names, "Accounts.");

  const cli::completion::CommandTree tree = cli::completion::command_tree(app);
  ASSERT_EQ(tree.commands.size(), 1U);
  const cli::completion::CommandEntry& run = tree.commands.front();
  const struct {
    std::vector<std::string> names;
    ValueCompletion value;
    std::vector<std::string> choices;
    std::vector<std::string> excludes;
  } expected[] = {
      {{"--help", "-h"}, ValueCompletion::None, {}, {}},
      {{"--service"}, ValueCompletion::Choice, {"production", "staging"}, {}},
      {{"--mode"}, ValueCompletion::Choice, {"Fast", "slow"}, {}},
      {{"--format"}, ValueCompletion::Choice, {"text", "json"}, {}},
      {{"--config"}, ValueCompletion::File, {}, {}},
      {{"--since"}, ValueCompletion::Text, {}, {"--period"}},
      {{"--period"},
       ValueCompletion::Choice,
       {"today",
        "yesterday",
        "this-week",
        "last-week",
        "this-month",
        "last-month",
        "this-quarter",
        "last-quarter",
        "this-year",
        "last-year"},
       {"--since"}},
      {{"--level"}, ValueCompletion::Choice, {"high", "low"}, {}},
      {{"--input"}, ValueCompletion::File, {}, {}},
      {{"--range"}, ValueCompletion::Text, {}, {}},
      {{"--quiet", "-q"}, ValueCompletion::None, {}, {}},
  };
  ASSERT_EQ(run.options.size(), std::size(expected));
  for (std::size_t index = 0; index < run.options.size(); ++index) {
    const auto& option = run.options[index];
    SCOPED_TRACE(expected[index].names.front());
    EXPECT_EQ(option.names, expected[index].names);
    EXPECT_EQ(option.value, expected[index].value);
    EXPECT_EQ(option.choices, expected[index].choices);
    EXPECT_EQ(option.excludes, expected[index].excludes);
  }
  ASSERT_EQ(run.arguments.size(), 1U);
  EXPECT_EQ(run.arguments.front().name, "NAME");
  EXPECT_EQ(run.arguments.front().help, "Accounts.");
  EXPECT_TRUE(run.arguments.front().repeated);
}

TEST(CompletionOption, WritesTheScriptOfEachShellAndStaysOutOfHelp) {
  const struct {
    const char* shell;
    const char* registers;
  } cases[] = {
      {"bash", "\ncomplete -F _plovrin plovrin\n"},
      {"zsh", "#compdef plovrin\n"},
      {"fish", "\ncomplete -c plovrin -f\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shell);
    const RunResult result = run_plovrin({"--completion", c.shell});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(result.out, HasSubstr(c.registers));
  }
  EXPECT_THAT(run_plovrin({"--help"}).out, ::testing::Not(HasSubstr("completion")));

  const RunResult unknown = run_plovrin({"--completion", "bsh"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err,
            "usage: plovrin [-h] {report,launchpad,github,gitlab,bts,uploads} ...\n"
            "plovrin: error: unknown shell 'bsh' (did you mean 'bash'?)\n");
  // A hidden option is no suggestion for a misspelt one.
  EXPECT_THAT(run_plovrin({"--completon", "bash"}).err,
              ::testing::EndsWith("plovrin: error: unknown option '--completon'\n"));
}

} // namespace
} // namespace plovrin::testing
