#include <cli/four_services.hpp>
#include <support/commonmark.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <utility>

namespace plovrin::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::vector<std::string> SERVICES{"github", "gitlab", "launchpad", "bts"};
const std::set<std::string> KINDS{"pull-request",
                                  "pull-request-review",
                                  "issue",
                                  "repository",
                                  "commit",
                                  "merge-request",
                                  "approval",
                                  "push",
                                  "merge-proposal",
                                  "review-request",
                                  "review",
                                  "git-repository",
                                  "bug"};

std::vector<std::string> format_args(const std::string& format) { return {"--format", format}; }

// A sub-command run as text and in another format.
struct TwoRuns {
  RunResult text;
  RunResult formatted;
};

// The services of `plovrin report`'s tests, each format in turn.
class OutputFormats : public FourServices {
protected:
  // Runs the sub-command of `service` as text and in `format`, and checks
  // that the format changes neither the exit status nor standard error.
  TwoRuns two_runs(const std::string& service, const std::string& format) const {
    TwoRuns runs{single(service), single(service, "", format_args(format))};
    EXPECT_EQ(runs.formatted.exit_code, runs.text.exit_code);
    EXPECT_EQ(runs.formatted.err, runs.text.err);
    return runs;
  }
};

// The lines of the text layout that the JSON report says it holds: each
// section's "{title} ({count})", each entry's lines indented, each warning,
// and the note.
void expect_json_matches_text(const json& report, const std::string& text) {
  for (const json& section : report.at("sections")) {
    const auto& entries = section.at("entries");
    EXPECT_THAT(text,
                HasSubstr("\n" + section.at("title").get<std::string>() + " (" +
                          std::to_string(entries.size()) + ")\n"));
    for (const json& entry : entries) {
      std::string indented = "  " + entry.at("text").get<std::string>();
      for (std::size_t at = indented.find('\n'); at != std::string::npos;
           at = indented.find('\n', at + 1)) {
        indented.insert(at + 1, "    ");
      }
      EXPECT_THAT(text, HasSubstr("\n" + indented + "\n"));
      EXPECT_TRUE(KINDS.contains(entry.at("kind").get<std::string>())) << entry;
      EXPECT_TRUE(entry.at("title").is_string()) << entry;
      for (const auto& [key, value] : entry.items()) {
        EXPECT_FALSE(value.is_null()) << key;
      }
    }
  }
  for (const json& warning : report.at("warnings")) {
    EXPECT_THAT(text, HasSubstr("\n  " + warning.get<std::string>() + "\n"));
  }
  if (report.contains("note")) {
    EXPECT_TRUE(text.ends_with("\n\n" + report.at("note").get<std::string>() + "\n"));
  }
}

TEST_F(OutputFormats, TextFormatIsTheDefault) {
  for (const auto& service : SERVICES) {
    SCOPED_TRACE(service);
    const TwoRuns runs = two_runs(service, "text");
    EXPECT_EQ(runs.formatted.out, runs.text.out);
  }
  EXPECT_EQ(report(all_entries(), format_args("text")).out, report(all_entries()).out);
}

TEST_F(OutputFormats, JsonOfEachSubCommand) {
  for (const auto& service : SERVICES) {
    SCOPED_TRACE(service);
    const auto [text, run] = two_runs(service, "json");
    ASSERT_TRUE(json::accept(run.out)) << run.out;
    const json document = json::parse(run.out);
    EXPECT_EQ(document.at("format"), 1);
    EXPECT_EQ(document.at("since"), "2024-03-03T00:00:00Z");
    EXPECT_EQ(document.at("until"), "2024-03-11T00:00:00Z");
    ASSERT_EQ(document.at("reports").size(), 1u);
    const json& one = document["reports"][0];
    EXPECT_FALSE(one.contains("error"));
    EXPECT_THAT(text.out,
                StartsWith("Activity report — " + one.at("service").get<std::string>() + " / ~" +
                           one.at("user").get<std::string>() + "\n"));
    expect_json_matches_text(one, text.out);
  }
}

TEST_F(OutputFormats, MarkdownOfEachSubCommand) {
  for (const auto& service : SERVICES) {
    SCOPED_TRACE(service);
    const RunResult run = two_runs(service, "markdown").formatted;
    const json one = json::parse(single(service, "", format_args("json")).out)["reports"][0];
    const MarkdownHtml html(run.out);

    const auto h2 = html.all("h2");
    ASSERT_EQ(h2.size(), 1u);
    EXPECT_EQ(text_of(h2[0]),
              one.at("service").get<std::string>() + " — " + one.at("user").get<std::string>());
    std::vector<std::string> expected_h3;
    std::size_t entries = 0;
    std::size_t empty = 0;
    for (const json& section : one.at("sections")) {
      expected_h3.push_back(section.at("title").get<std::string>() + " (" +
                            std::to_string(section.at("entries").size()) + ")");
      entries += section.at("entries").size();
      empty += section.at("entries").empty() ? 1 : 0;
    }
    if (!one.at("warnings").empty()) {
      expected_h3.emplace_back("Warnings");
    }
    std::vector<std::string> h3;
    for (const auto& heading : html.all("h3")) {
      h3.push_back(text_of(heading));
    }
    EXPECT_EQ(h3, expected_h3);
    EXPECT_EQ(html.all("li").size(), entries + one.at("warnings").size());
    EXPECT_EQ(html.all("em").size(), empty);
    EXPECT_TRUE(html.all("a").size() <= entries);
  }
}

TEST_F(OutputFormats, FailedSubCommandPrintsNothingInAnyFormat) {
  const RunResult text = single("launchpad", "nobody");
  ASSERT_EQ(text.exit_code, 2);
  ASSERT_EQ(text.out, "");
  for (const char* format : {"markdown", "json"}) {
    SCOPED_TRACE(format);
    const RunResult run = single("launchpad", "nobody", format_args(format));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, text.err);
  }
}

TEST_F(OutputFormats, ReportWithAFailedAccountInEachFormat) {
  const RunResult text = report(all_entries("nobody"));
  ASSERT_EQ(text.exit_code, 1);
  const std::string error = single("launchpad", "nobody").err; // "error: …\n"

  const RunResult as_json = report(all_entries("nobody"), format_args("json"));
  EXPECT_EQ(as_json.exit_code, 1);
  EXPECT_EQ(as_json.err, text.err);
  const json document = json::parse(as_json.out);
  ASSERT_EQ(document.at("reports").size(), 4u);
  const std::vector<std::string> services{"github", "gitlab", "launchpad", "debian-bts"};
  for (std::size_t i = 0; i < services.size(); ++i) {
    SCOPED_TRACE(services[i]);
    const json& one = document["reports"][i];
    EXPECT_EQ(one.at("service"), services[i]);
    EXPECT_EQ(one.contains("error"), i == 2);
  }
  const json& failed = document["reports"][2];
  EXPECT_EQ(failed.at("user"), "nobody");
  EXPECT_EQ(failed.at("error"), error.substr(7, error.size() - 8));
  EXPECT_EQ(failed.at("sections"), json::array());
  EXPECT_EQ(failed.at("warnings"), json::array());
  EXPECT_EQ(document["reports"][0],
            json::parse(single("github", "", format_args("json")).out)["reports"][0]);

  const RunResult as_markdown = report(all_entries("nobody"), format_args("markdown"));
  EXPECT_EQ(as_markdown.exit_code, 1);
  EXPECT_EQ(as_markdown.err, text.err);
  const std::string github_part = single("github", "", format_args("markdown")).out;
  const std::string gitlab_part = single("gitlab", "", format_args("markdown")).out;
  const std::string bts_part = single("bts", "", format_args("markdown")).out;
  EXPECT_THAT(as_markdown.out,
              StartsWith(github_part + "\n" + gitlab_part + "\n## launchpad — nobody\n"));
  EXPECT_TRUE(as_markdown.out.ends_with("\n" + bts_part)) << as_markdown.out;
  const MarkdownHtml html(as_markdown.out);
  EXPECT_EQ(html.all("h2").size(), 4u);
  bool error_listed = false;
  for (const auto& item : html.all("li")) {
    error_listed = error_listed || text_of(item) + "\n" == error;
  }
  EXPECT_TRUE(error_listed) << as_markdown.out;
}

TEST_F(OutputFormats, ConfigFormatAppliesAndTheCommandLineWins) {
  const std::string markdown = single("bts", "", format_args("markdown")).out;
  const std::string json_text = single("bts", "", format_args("json")).out;
  const std::string text = single("bts").out;
  ASSERT_NE(markdown, text);
  const struct {
    const char* in_file;
    std::vector<std::string> on_command_line;
    std::string out;
  } cases[] = {
      {"json", {}, json_text},
      {"markdown", {}, markdown},
      {"text", {}, text},
      {"json", format_args("markdown"), markdown},
      {"markdown", format_args("text"), text},
      {"text", format_args("json"), json_text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in_file) + " " + ::testing::PrintToString(c.on_command_line));
    const RunResult run =
        report("[defaults]\nformat = \"" + std::string(c.in_file) + "\"\n\n" + bts_entry(),
               c.on_command_line);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.out);
  }
}

TEST_F(OutputFormats, UnknownFormatIsAUsageError) {
  const RunResult single_run = single("bts", "", format_args("html"));
  const RunResult report_run = report(bts_entry(), format_args("html"));
  for (const auto& [run, command] :
       {std::pair{single_run, std::string("bts")}, std::pair{report_run, std::string("report")}}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, StartsWith("usage: plovrin " + command + " [-h]"));
    EXPECT_THAT(run.err, HasSubstr(" [--format {text,markdown,json}]"));
    EXPECT_THAT(run.err, HasSubstr("\nplovrin " + command + ": error: --format: html not in "));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2);
  }
  EXPECT_EQ(requests_seen(), 0u);
}

TEST_F(OutputFormats, InvalidUtf8FromAServiceGivesAValidDocument) {
  bts.bugs = {bts::MockBug(10)
                  .set("date", bts::epoch(2024, 3, 5))
                  .set("subject", "caf\xe9 \xff\xfe title")
                  .set("package", "pkg\x80")};
  bts.server().requests();

  const RunResult run = single("bts", "", format_args("json"));

  EXPECT_EQ(run.exit_code, 0) << run.err;
  ASSERT_TRUE(json::accept(run.out)) << run.out;
  EXPECT_THAT(run.out, HasSubstr("\xef\xbf\xbd title"));
}

} // namespace
} // namespace plovrin::testing
