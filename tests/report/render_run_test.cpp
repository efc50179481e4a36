#include <report/markdown.hpp>
#include <report/render.hpp>
#include <report/render_run.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plovrin::report {
namespace {

const Window WINDOW{make_datetime(2024, 1, 1), make_datetime(2024, 1, 8)};

ActivityReport header(const std::string& source, const std::string& user) {
  ActivityReport report;
  report.source = source;
  report.username = user;
  report.since = WINDOW.since;
  report.until = WINDOW.until;
  return report;
}

TEST(RenderRun, TextAndMarkdownShowTheReportsInOrderWithTheErrorUnderWarnings) {
  ActivityReport found = header("github", "alice");
  found.sections = {Section{"Issues", {ActivityEntry{{"[#1] one"}}}}};
  ActivityReport failed = header("launchpad", "nobody");
  failed.warnings = {"error: no person 'nobody'"};
  const std::vector<AccountReport> accounts{
      {found, std::nullopt},
      {header("launchpad", "nobody"), "error: no person 'nobody'"},
  };

  EXPECT_EQ(render_run(OutputFormat::text, WINDOW, accounts),
            format_report(found) + "\n\n" + format_report(failed));
  EXPECT_EQ(render_run(OutputFormat::markdown, WINDOW, accounts),
            markdown_report(found) + "\n\n" + markdown_report(failed));
  EXPECT_TRUE(markdown_report(failed).ends_with("### Warnings\n\n- error: no person 'nobody'"));

  const auto document = nlohmann::json::parse(render_run(OutputFormat::json, WINDOW, accounts));
  EXPECT_EQ(document["reports"].size(), 2u);
  EXPECT_EQ(document["reports"][1]["warnings"], nlohmann::json::array());
  EXPECT_EQ(document["reports"][1]["error"], "no person 'nobody'");
}

} // namespace
} // namespace plovrin::report
