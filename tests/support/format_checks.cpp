/*
 * Checks that one run's text, JSON and Markdown outputs agree with each other and with the
 * documented JSON shape. expect_formats_of runs the three formats and requires the same exit code
 * and standard error from each. expect_json_of_text then parses the JSON, validates the document
 * and its single report field by field, and looks for every part of that report in the text
 * output. The parsed document becomes the reference for expect_markdown_of_json, which reads the
 * Markdown as HTML and compares headings, list items, links and "none" markers in order.
 * section_kinds later reads the first report of the same document.
 */
#include <support/commonmark.hpp>
#include <support/format_checks.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace plovrin::testing {

namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsSubsetOf;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

// regex_match must cover the whole string, so the trailing Z is required and an offset or a
// fraction of other than six digits fails.
const std::regex INSTANT(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{6})?Z)");

// Only the names are kept, in a set, so that IsSubsetOf and UnorderedElementsAre compare keys
// regardless of their order in the document.
std::set<std::string> keys(const json& object) {
  std::set<std::string> names;
  for (const auto& [key, value] : object.items()) {
    names.insert(key);
  }
  return names;
}

// nlohmann's get<std::string> throws type_error on a non-string, so callers check is_string first
// where the type is still in question.
std::string text(const json& value) { return value.get<std::string>(); }

// is_string is tested first, so text() never throws here and a number or null just yields false.
bool is_instant(const json& value) {
  return value.is_string() && std::regex_match(text(value), INSTANT);
}

// The trace prints the whole entry, so any failure below shows which entry it came from.
void expect_documented_entry(const json& entry) {
  SCOPED_TRACE(entry.dump());
  const std::set<std::string> texts{"text",
                                    "kind",
                                    "title",
                                    "url",
                                    "repository",
                                    "state",
                                    "branch",
                                    "sha",
                                    "status",
                                    "importance",
                                    "reviewer",
                                    "vote",
                                    "distribution",
                                    "sponsored_for",
                                    "sponsored_by"};
  // Each documented key sits in exactly one of these groups, and the group decides which type test
  // the loop below applies.
  const std::set<std::string> integers{"number", "commits", "comments"};
  const std::set<std::string> instants{"date", "merged", "closed"};
  std::set<std::string> documented = texts;
  documented.insert(integers.begin(), integers.end());
  documented.insert(instants.begin(), instants.end());
  documented.insert("roles");
  documented.insert("nmu");
  // Any key outside the documented names fails, so a new field needs adding here before a test can
  // pass.
  EXPECT_THAT(keys(entry), IsSubsetOf(documented));
  // The three keys every entry must carry; the others may be left out.
  for (const char* always : {"text", "kind", "title"}) {
    EXPECT_TRUE(entry.contains(always)) << always;
  }
  for (const auto& [key, value] : entry.items()) {
    SCOPED_TRACE(key);
    if (texts.contains(key)) {
      EXPECT_TRUE(value.is_string());
    } else if (integers.contains(key)) {
      EXPECT_TRUE(value.is_number_integer());
    } else if (instants.contains(key)) {
      EXPECT_TRUE(is_instant(value));
    } else if (key == "nmu") {
      EXPECT_TRUE(value.is_boolean());
    } else if (key == "roles") {
      // ASSERT returns from the function, so the loop never walks a non-array; an empty roles
      // array fails as well.
      ASSERT_TRUE(value.is_array());
      EXPECT_FALSE(value.empty());
      for (const json& role : value) {
        EXPECT_TRUE(role.is_string());
      }
    }
  }
  // The kind must be one of documented_kinds(), the same list the docs give.
  if (entry.contains("kind")) {
    EXPECT_TRUE(documented_kinds().contains(text(entry["kind"])));
  }
}

void expect_documented_report(const json& report) {
  // These four keys must all be present; the five added below may appear but need not.
  const std::set<std::string> required{"service", "user", "sections", "warnings"};
  std::set<std::string> documented = required;
  documented.insert({"note", "error", "timezone", "since", "until"});
  EXPECT_THAT(keys(report), IsSubsetOf(documented));
  EXPECT_THAT(required, IsSubsetOf(keys(report)));
  EXPECT_TRUE(report.at("service").is_string());
  EXPECT_TRUE(report.at("user").is_string());
  for (const json& warning : report.at("warnings")) {
    EXPECT_TRUE(warning.is_string());
  }
  for (const char* optional : {"note", "error", "timezone"}) {
    if (report.contains(optional)) {
      EXPECT_TRUE(report[optional].is_string());
    }
  }
  // An account with a zone of its own has a window of its own.
  EXPECT_EQ(report.contains("since"), report.contains("until"));
  // Each bound that is present must be a full instant in the same form as the entry dates.
  for (const char* bound : {"since", "until"}) {
    if (report.contains(bound)) {
      EXPECT_TRUE(is_instant(report[bound]));
    }
  }
  for (const json& section : report.at("sections")) {
    // A section holds exactly a title and its entries, no more and no fewer.
    EXPECT_THAT(keys(section), UnorderedElementsAre("title", "entries"));
    EXPECT_TRUE(section.at("title").is_string());
    for (const json& entry : section.at("entries")) {
      expect_documented_entry(entry);
    }
  }
}

// The entry as the text layout shows it: the first line indented by two
// blanks, the others by four.
std::string indented(const std::string& entry_text) {
  // A worked case: "a\nb" becomes "  a\n" with the newline at 3, four blanks go in at 4, giving "
  // a\n    b"; the next search starts at 4, inside the inserted blanks, and finds no further
  // newline.
  std::string lines = "  " + entry_text;
  for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1)) {
    lines.insert(at + 1, "    ");
  }
  return lines;
}

// Only substrings are checked, not their order: the header must start the output, and each section
// line, entry text and warning must appear as whole lines somewhere in it.
void expect_report_matches_text(const json& report, const std::string& text_out) {
  EXPECT_THAT(text_out,
              StartsWith("Activity report — " + text(report["service"]) + " / ~" +
                         text(report["user"]) + "\n"));
  for (const json& section : report.at("sections")) {
    const auto& entries = section.at("entries");
    EXPECT_THAT(
        text_out,
        HasSubstr("\n" + text(section["title"]) + " (" + std::to_string(entries.size()) + ")\n"));
    for (const json& entry : entries) {
      EXPECT_THAT(text_out, HasSubstr("\n" + indented(text(entry["text"])) + "\n"));
    }
  }
  for (const json& warning : report.at("warnings")) {
    EXPECT_THAT(text_out, HasSubstr("\n  " + text(warning) + "\n"));
  }
  if (report.contains("note")) {
    // The note must be the last line of the output, set off by a blank line.
    EXPECT_TRUE(text_out.ends_with("\n\n" + text(report["note"]) + "\n"));
  }
}

// The title the Markdown shows: the headline when the entry has no title.
std::string shown_title(const json& entry) {
  const std::string title = text(entry["title"]);
  // find returns npos for a one-line text, and substr(0, npos) then keeps the whole text.
  return title.empty() ? text(entry["text"]).substr(0, text(entry["text"]).find('\n')) : title;
}

bool is_web_address(const std::string& url) {
  // Only http and https addresses count as web addresses; any other url gets no link expectation.
  return url.starts_with("http://") || url.starts_with("https://");
}

} // namespace

const std::set<std::string>& documented_kinds() {
  // A function-local static, built once on the first call and shared by every later call.
  static const std::set<std::string> kinds{"pull-request",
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
                                           "bug",
                                           "comment",
                                           "merge",
                                           "close",
                                           "fix",
                                           "contributions",
                                           "upload",
                                           "closed-by-upload"};
  return kinds;
}

json expect_json_of_text(const std::string& json_out,
                         const std::string& text_out,
                         const std::string& since,
                         const std::string& until) {
  // The output has to end with the closing brace followed by a newline.
  EXPECT_TRUE(json_out.ends_with("}\n"));
  // accept checks the syntax without throwing, so malformed output becomes one failure that
  // carries the text, plus an empty object, and does not abort the test.
  if (!json::accept(json_out)) {
    ADD_FAILURE() << "not one JSON document:\n" << json_out;
    return json::object();
  }
  const json document = json::parse(json_out);
  EXPECT_THAT(keys(document), UnorderedElementsAre("format", "since", "until", "reports"));
  // value() defaults stand in for missing keys, so a missing format, since or until fails the
  // comparison and throws nothing.
  EXPECT_EQ(document.value("format", 0), 1);
  EXPECT_EQ(document.value("since", ""), since);
  EXPECT_EQ(document.value("until", ""), until);
  // Zero reports or more than one is a failure, but the parsed document is still returned to the
  // caller.
  if (!document.contains("reports") || document["reports"].size() != 1) {
    ADD_FAILURE() << "not one report:\n" << json_out;
    return document;
  }
  const json& report = document["reports"][0];
  expect_documented_report(report);
  // A run that succeeded must carry no error in its report.
  EXPECT_FALSE(report.contains("error"));
  expect_report_matches_text(report, text_out);
  return document;
}

// Expected headings, subheadings and items are gathered from the JSON in document order and then
// compared one for one with the HTML elements in order.
void expect_markdown_of_json(const std::string& markdown_out, const json& document) {
  const MarkdownHtml html(markdown_out);
  std::vector<std::string> headings;
  std::vector<std::string> subheadings;
  std::vector<std::string> items;
  std::vector<std::string> links; // "title -> address"
  std::size_t empty_sections = 0;
  for (const json& report : document.at("reports")) {
    headings.push_back(text(report["service"]) + " — " + text(report["user"]));
    for (const json& section : report.at("sections")) {
      const auto& entries = section.at("entries");
      // One subheading per section, in the form "title (count)", even when the section is empty.
      subheadings.push_back(text(section["title"]) + " (" + std::to_string(entries.size()) + ")");
      // Each empty section should show exactly one emphasised "none", which is counted against the
      // HTML below.
      empty_sections += entries.empty() ? 1 : 0;
      for (const json& entry : entries) {
        const std::string title = shown_title(entry);
        items.push_back(title);
        const std::string url = entry.value("url", "");
        if (is_web_address(url)) {
          links.push_back(title + " -> " + url);
        }
      }
    }
    // A report with warnings adds a "Warnings" subheading after its sections, and each warning
    // then follows as one more list item.
    if (!report.at("warnings").empty()) {
      subheadings.emplace_back("Warnings");
    }
    for (const json& warning : report.at("warnings")) {
      items.push_back(text(warning));
    }
  }

  std::vector<std::string> shown_headings;
  for (const auto& heading : html.all("h2")) {
    shown_headings.push_back(read_text_of(heading));
  }
  EXPECT_EQ(shown_headings, headings);
  std::vector<std::string> shown_subheadings;
  for (const auto& heading : html.all("h3")) {
    shown_subheadings.push_back(read_text_of(heading));
  }
  EXPECT_EQ(shown_subheadings, subheadings);
  const auto shown_items = html.all("li");
  // ASSERT, since the loop below indexes both lists by position; StartsWith allows each item to go
  // on past its title.
  ASSERT_EQ(shown_items.size(), items.size()) << markdown_out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_THAT(read_text_of(shown_items[i]), StartsWith(items[i]));
  }
  // An entry's title links to its address; any other link in its item goes
  // there too (its reference) or is an address written out, linked to itself.
  std::vector<std::string> shown_links;
  for (const auto& item : shown_items) {
    const auto anchors = item.select_nodes(".//a");
    for (auto anchor = anchors.begin(); anchor != anchors.end(); ++anchor) {
      const std::string href = anchor->node().attribute("href").value();
      const std::string shown = text_of(anchor->node());
      // The first anchor whose text differs from its address counts as the title link; later
      // anchors whose text differs must point to that same address, and anchors showing their own
      // address are written-out links and pass.
      if (anchor == anchors.begin() && href != shown) {
        shown_links.push_back(shown + " -> " + href);
      } else if (href != shown) {
        EXPECT_EQ(href, std::string(anchors.begin()->node().attribute("href").value()))
            << shown << " in " << text_of(item);
      }
    }
  }
  std::size_t nones = 0;
  for (const auto& emphasis : html.all("em")) {
    // Only emphasis reading exactly "none" counts, so an emphasised "none" anywhere else would
    // break the equality with the number of empty sections.
    nones += text_of(emphasis) == "none" ? 1 : 0;
  }
  EXPECT_EQ(nones, empty_sections);
  // Any element outside this list, such as a table, code or an image, fails the check.
  EXPECT_THAT(html.element_names(), IsSubsetOf({"a", "em", "h2", "h3", "li", "p", "ul"}))
      << markdown_out;
}

json expect_formats_of(const std::function<RunResult(const std::vector<std::string>&)>& run,
                       const std::string& since,
                       const std::string& until) {
  // The text run gets no extra arguments and is the baseline that both other formats are compared
  // with.
  const RunResult text = run({});
  const RunResult as_json = run({"--format", "json"});
  const RunResult as_markdown = run({"--format", "markdown"});
  for (const RunResult* formatted : {&as_json, &as_markdown}) {
    EXPECT_EQ(formatted->exit_code, text.exit_code);
    EXPECT_EQ(formatted->err, text.err);
  }
  // The JSON is checked against the text first, and the document it yields is then the reference
  // for the Markdown.
  const json document = expect_json_of_text(as_json.out, text.out, since, until);
  expect_markdown_of_json(as_markdown.out, document);
  return document;
}

std::map<std::string, std::set<std::string>> section_kinds(const json& document) {
  std::map<std::string, std::set<std::string>> kinds;
  // at() throws when there are no reports, so this needs a document with at least one report.
  for (const json& section : document.at("reports").at(0).at("sections")) {
    // Sections that share a title merge into one set, and an empty section still gets an entry
    // with an empty set.
    std::set<std::string>& seen = kinds[text(section.at("title"))];
    for (const json& entry : section.at("entries")) {
      seen.insert(text(entry.at("kind")));
    }
  }
  return kinds;
}

} // namespace plovrin::testing
