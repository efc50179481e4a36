#include <report/markdown.hpp>
#include <report/render_run.hpp>
#include <report/sample_report.hpp>
#include <report/text_layout.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plovrin::report {
namespace {

TEST(RenderRun, TextAndMarkdownShowTheReportsInOrderWithTheErrorUnderWarnings) {
  ActivityReport found = empty_report("github", "alice");
  found.sections = {Section{"Issues", {ActivityEntry{{"[#1] one"}}}}};
  ActivityReport failed = empty_report("launchpad", "nobody");
  failed.warnings = {"error: no person 'nobody'"};
  const std::vector<AccountReport> accounts{
      {found, std::nullopt},
      {empty_report("launchpad", "nobody"), "error: no person 'nobody'"},
  };

  EXPECT_EQ(render_run(OutputFormat::text, SAMPLE_WINDOW, accounts),
            format_report(found) + "\n\n" + format_report(failed));
  EXPECT_EQ(render_run(*read_format("markdown"), SAMPLE_WINDOW, accounts),
            markdown_report(found) + "\n\n" + markdown_report(failed));
  EXPECT_TRUE(markdown_report(failed).ends_with("### Warnings\n\n- error: no person 'nobody'"));

  const auto document =
      nlohmann::json::parse(render_run(*read_format("json"), SAMPLE_WINDOW, accounts));
  EXPECT_EQ(document["reports"].size(), 2u);
  EXPECT_EQ(document["reports"][1]["warnings"], nlohmann::json::array());
  EXPECT_EQ(document["reports"][1]["error"], "no person 'nobody'");
}

} // namespace
} // namespace plovrin::report
