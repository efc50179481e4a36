/*
 * Checks that `--format` changes only how a run's result is written, for each single-service
 * sub-command and for `plovrin report`. It covers several cases: `text` is the same as no option,
 * JSON and Markdown hold the same reports, and failed accounts print nothing or an error entry. It
 * also covers the config file's format giving way to the command line, unknown formats being
 * refused, and bytes that are not UTF-8 still giving parseable JSON. Each test runs the binary
 * against the FourServices mock services through its single() and report() helpers. Where it can,
 * a test compares one run with another instead of with fixed text.
 */
#include <support/commonmark.hpp>
#include <support/format_checks.hpp>
#include <support/four_services.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace plovrin::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Sub-command names that single() takes. In a combined JSON document the "bts" one is recorded
// under the service name "debian-bts".
const std::vector<std::string> SERVICES{"github", "gitlab", "launchpad", "bts"};

// The two arguments appended to a run's command line to pick an output format.
std::vector<std::string> format_args(const std::string& format) { return {"--format", format}; }

// The services of `plovrin report`'s tests, each format in turn.
using OutputFormats = FourServices;

// An explicit `--format text` must match a run without the option in exit code, standard output
// and standard error. For the combined report only standard output is compared.
TEST_F(OutputFormats, TextFormatIsTheDefault) {
  for (const auto& service : SERVICES) {
    SCOPED_TRACE(service);
    const RunResult plain = single(service);
    const RunResult text = single(service, "", format_args("text"));
    EXPECT_EQ(text.exit_code, plain.exit_code);
    EXPECT_EQ(text.out, plain.out);
    EXPECT_EQ(text.err, plain.err);
  }
  EXPECT_EQ(report(all_entries(), format_args("text")).out, report(all_entries()).out);
}

// For each service, expect_formats_of gets a runner that appends its extra arguments to that
// service's sub-command, plus the two instants it checks the formats against.
TEST_F(OutputFormats, JsonAndMarkdownOfEachSubCommand) {
  for (const auto& service : SERVICES) {
    SCOPED_TRACE(service);
    expect_formats_of(
        [&](const std::vector<std::string>& extra) { return single(service, "", extra); },
        "2024-03-03T00:00:00Z",
        "2024-03-11T00:00:00Z");
  }
}

// The launchpad user "nobody" makes the sub-command fail with exit code 2 and nothing on standard
// output. Markdown and JSON runs must fail the same way, with the same error text.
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

// In the combined report a failed account does not stop the document: the exit code is 1, standard
// error matches the text run, and the report is still written in the chosen format.
TEST_F(OutputFormats, ReportWithAFailedAccountInEachFormat) {
  const RunResult text = report(all_entries("nobody"));
  ASSERT_EQ(text.exit_code, 1);
  const std::string error = single("launchpad", "nobody").err; // "error: …\n"

  const RunResult as_json = report(all_entries("nobody"), format_args("json"));
  EXPECT_EQ(as_json.exit_code, 1);
  EXPECT_EQ(as_json.err, text.err);
  const json document = json::parse(as_json.out);
  // The four reports keep file order, and only the third (index 2, launchpad) has an "error"
  // member.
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
  // substr(7, size - 8) drops the 7-character "error: " prefix and the final newline. For "error:
  // x\n" (9 characters) it yields substr(7, 1) == "x".
  EXPECT_EQ(failed.at("error"), error.substr(7, error.size() - 8));
  EXPECT_EQ(failed.at("sections"), json::array());
  EXPECT_EQ(failed.at("warnings"), json::array());
  // The github entry must equal the sub-command's own JSON once as_account_json adds the account
  // name and the address the combined report records.
  EXPECT_EQ(document["reports"][0],
            json::parse(as_account_json(single("github", "", format_args("json")).out,
                                        "github",
                                        github.url() + "/"))["reports"][0]);

  const RunResult as_markdown = report(all_entries("nobody"), format_args("markdown"));
  EXPECT_EQ(as_markdown.exit_code, 1);
  EXPECT_EQ(as_markdown.err, text.err);
  const std::string github_part = single("github", "", format_args("markdown")).out;
  const std::string gitlab_part =
      as_named_account(single("gitlab", "", format_args("markdown")).out, "gitlab", "salsa");
  const std::string bts_part = single("bts", "", format_args("markdown")).out;
  // Markdown output is the github part unchanged, then the gitlab part with its account named
  // "salsa", then a launchpad heading for user "nobody"; the bts part ends the output.
  EXPECT_THAT(as_markdown.out,
              StartsWith(github_part + "\n" + gitlab_part + "\n## launchpad — nobody\n"));
  EXPECT_TRUE(as_markdown.out.ends_with("\n" + bts_part)) << as_markdown.out;
  // Once rendered as CommonMark there are four h2 headings, and one list item whose text is the
  // sub-command's whole error line, prefix included.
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
  const std::string json_text =
      as_account_json(single("bts", "", format_args("json")).out, "bts", "https://bugs.debian.org");
  const std::string text = single("bts").out;
  // If Markdown and text were equal, the cases below could not tell which format was applied.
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
  // Each case writes a `[defaults]` table with the file's format ahead of the bts account. A
  // format given on the command line must override it, and with none the file's format applies.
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

// An unknown value is refused by both the sub-command and `report`.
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
    // Exactly two newlines: the usage line and the error line, with nothing else printed.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2);
  }
  // No mock saw a request, so the value is checked before any account is run.
  EXPECT_EQ(requests_seen(), 0u);
}

// The bug's subject and package contain bytes that are not valid UTF-8. The JSON output must still
// parse, and the subject must show the UTF-8 replacement character (EF BF BD) just before "
// title".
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
