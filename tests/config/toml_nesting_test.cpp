#include <config/toml_nesting.hpp>

#include <gtest/gtest.h>

#include <string>

namespace plovrin::config {
namespace {

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t count = 0; count < times; ++count) {
    text += piece;
  }
  return text;
}

// `parts` bare parts joined by dots.
std::string dotted(std::size_t parts) { return "a" + repeated(".a", parts - 1); }

const std::string PARTS = "key has more than 64 dotted parts";
const std::string DEEP = "nested deeper than 64 levels";

TEST(TomlNesting, KeysAndNestingPastTheLimitsAreFoundWhereTheyStart) {
  const struct {
    std::string text;
    std::size_t line;
    std::size_t column;
    std::string what;
  } cases[] = {
      // 70 kB, far above what a fuzzer tries by default.
      {dotted(35'000) + " = 1\n", 1, 1, PARTS},
      {"x = 1\n  " + dotted(65) + " = 1\n", 2, 3, PARTS},
      {"[" + dotted(65) + "]\n", 1, 1, PARTS},
      {"[[" + dotted(65) + "]]\n", 1, 1, PARTS},
      {"a = { " + dotted(65) + " = 1 }\n", 1, 7, PARTS},
      {"\"q\".'r'." + dotted(63) + " = 1\n", 1, 1, PARTS},
      // The key is the first level, each bracket one more: the 64th bracket is the 65th level.
      {"a=" + repeated("[", 5'000) + "\n", 1, 66, DEEP},
      {"a = [\n" + repeated("[\n", 100), 64, 1, DEEP},
      {repeated("{a=", 5'000) + "\n", 1, 95, DEEP},
      {"[[t]]\nx = [1, {b = [2, " + repeated("[", 70) + "\n", 2, 75, DEEP},
      // A table name and a key below it add up.
      {"[" + dotted(40) + "]\n" + dotted(25) + " = 1\n", 2, 1, DEEP},
      {"a = { b." + dotted(63) + " = 1 }\n", 1, 7, DEEP},
      // Once a string closes, brackets count again, whatever the string held.
      {R"(a = ["\"]", )" + repeated("[", 70) + "\n", 1, 75, DEEP},
      {"a = '''x''''\nb = " + repeated("[", 70) + "\n", 2, 68, DEEP},
      {"é = \"é\"\nb = [\"é\", " + repeated("[", 70) + "\n", 2, 73, DEEP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    const auto problem = nesting_problem(c.text);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, c.line);
    EXPECT_EQ(problem->column, c.column);
    EXPECT_EQ(problem->what, c.what);
  }
}

TEST(TomlNesting, DotsAndBracketsInStringsAndCommentsAndTheLimitsThemselvesPass) {
  const std::string deep = repeated("[", 200);
  const std::string dots = repeated("a.", 200);
  const std::string cases[] = {
      dotted(64) + " = 1\n",
      "[" + dotted(63) + "]\nb = 1\n",
      "[[" + dotted(62) + "]]\nb = 1\n",
      "a = " + repeated("[", 63) + repeated("]", 63) + "\n",
      "a = \"" + deep + dots + "\"\n",
      "a = '" + deep + dots + "'\n",
      "a = \"\"\"\n" + deep + "\n" + dots + "\\\"\"\"\n" + deep + "\"\"\"\n",
      "a = '''\n" + deep + "\n" + dots + "\n''''' # '\n",
      "# " + deep + dots + "\na = 1 # " + deep + "\n",
      "\"" + dots + "\" = 1\n'" + dots + "' = 2\n",
      "a = [ # " + deep + "\n  \"" + deep + "\", '" + deep + "',\n]\n",
      "a = { b = \"" + deep + "\", c = '" + dots + "' }\n",
      "f = 1.5e3\nd = 1979-05-27T07:32:00Z\n" + repeated("a = [[1], [2]]\n", 200),
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    const auto problem = nesting_problem(text);
    EXPECT_FALSE(problem) << problem->line << ":" << problem->column << ": " << problem->what;
  }
}

} // namespace
} // namespace plovrin::config
