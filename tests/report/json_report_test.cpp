/*
 * Checks the JSON document built by json_document: key order at the top level and per account, the
 * values of a full entry, and kind names. It also covers per-account errors, the time format of
 * the window and repair of invalid UTF-8. Each test builds reports with the sample_report helpers,
 * renders the text and parses it back with nlohmann::json.
 */
#include <report/json_report.hpp>
#include <report/sample_report.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plovrin::report {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;

// The keys in the order the document has them.
std::vector<std::string> keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> names;
  for (const auto& [key, value] : object.items()) {
    names.push_back(key);
  }
  return names;
}

TEST(JsonReport, DocumentShape) {
  ActivityReport report = empty_report("gitlab", "alice");
  ActivityEntry bare{{"Only a headline"}};
  bare.data.kind = EntryKind::git_repository;
  bare.data.title = "Only a headline";
  report.sections = {Section{"Merge requests", {full_entry(), bare}}, Section{"Issues", {}}};
  report.warnings = {"issues: HTTP 500"};
  report.note = "Note: closing words.";

  // The text is parsed twice: plain json compares values regardless of order, while ordered_json
  // keeps the written key order for the ElementsAre checks.
  const std::string text = json_document(SAMPLE_WINDOW, {AccountReport{report}});
  const json document = json::parse(text);
  const auto ordered = nlohmann::ordered_json::parse(text);

  EXPECT_THAT(keys(ordered), ElementsAre("format", "since", "until", "reports"));
  EXPECT_THAT(keys(ordered["reports"][0]),
              ElementsAre("service", "user", "sections", "warnings", "note"));
  EXPECT_EQ(document["format"], 1);
  EXPECT_EQ(document["since"], "2024-01-01T00:00:00Z");
  EXPECT_EQ(document["until"], "2024-01-08T00:00:00Z");
  ASSERT_EQ(document["reports"].size(), 1u);
  const json& one = document["reports"][0];
  EXPECT_EQ(one["service"], "gitlab");
  EXPECT_EQ(one["user"], "alice");
  EXPECT_EQ(one["warnings"], json::array({"issues: HTTP 500"}));
  EXPECT_EQ(one["note"], "Note: closing words.");
  ASSERT_EQ(one["sections"].size(), 2u);
  EXPECT_EQ(one["sections"][0]["title"], "Merge requests");
  // An empty section still carries an empty entries array.
  EXPECT_EQ(one["sections"][1], (json{{"entries", json::array()}, {"title", "Issues"}}));

  const json& full = one["sections"][0]["entries"][0];
  // full_entry supplies every fact. Its roles become an array, and number and commits are written
  // as integers.
  EXPECT_EQ(full,
            (json{
                {"text", "[merged] Fix it\ncreated 2024-01-02 · merged 2024-01-03"},
                {"kind", "merge-request"},
                {"title", "Fix it"},
                {"url", "https://salsa.example/o/r/-/merge_requests/4"},
                {"date", "2024-01-03T09:05:07Z"},
                {"repository", "o/r"},
                {"number", 4},
                {"state", "merged"},
                {"roles", {"author", "reviewer"}},
                {"branch", "main"},
                {"sha", "0123456789abcdef"},
                {"commits", 2},
                {"status", "Fix Released"},
                {"importance", "High"},
                {"reviewer", "bob"},
                {"vote", "Approve"},
            }));
  EXPECT_THAT(keys(ordered["reports"][0]["sections"][0]["entries"][0]),
              ElementsAre("text",
                          "kind",
                          "title",
                          "url",
                          "date",
                          "repository",
                          "number",
                          "state",
                          "roles",
                          "branch",
                          "sha",
                          "commits",
                          "status",
                          "importance",
                          "reviewer",
                          "vote"));
  // Facts the entry does not have are left out, never null.
  EXPECT_EQ(one["sections"][0]["entries"][1],
            (json{{"text", "Only a headline"},
                  {"kind", "git-repository"},
                  {"title", "Only a headline"}}));
}

TEST(JsonReport, EveryKindHasItsName) {
  const struct {
    EntryKind kind;
    const char* name;
  } cases[] = {
      {EntryKind::pull_request, "pull-request"},
      {EntryKind::pull_request_review, "pull-request-review"},
      {EntryKind::issue, "issue"},
      {EntryKind::repository, "repository"},
      {EntryKind::commit, "commit"},
      {EntryKind::merge_request, "merge-request"},
      {EntryKind::approval, "approval"},
      {EntryKind::push, "push"},
      {EntryKind::merge_proposal, "merge-proposal"},
      {EntryKind::review_request, "review-request"},
      {EntryKind::review, "review"},
      {EntryKind::git_repository, "git-repository"},
      {EntryKind::bug, "bug"},
      {EntryKind::comment, "comment"},
      {EntryKind::merge, "merge"},
      {EntryKind::close, "close"},
      {EntryKind::fix, "fix"},
      {EntryKind::contributions, "contributions"},
      {EntryKind::upload, "upload"},
      {EntryKind::closed_by_upload, "closed-by-upload"},
  };
  // All kinds go into one section in table order, so the written entries can be matched to the
  // table by index.
  ActivityReport report = empty_report("any", "alice");
  report.sections.push_back(Section{"All", {}});
  for (const auto& c : cases) {
    ActivityEntry entry{{"x"}};
    entry.data.kind = c.kind;
    report.sections[0].entries.push_back(entry);
  }
  const json entries = json::parse(json_document(
      SAMPLE_WINDOW, {AccountReport{report}}))["reports"][0]["sections"][0]["entries"];
  ASSERT_EQ(entries.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(entries[i]["kind"], cases[i].name);
  }
}

TEST(JsonReport, AccountsInOrderAndAFailedOneCarriesItsError) {
  ActivityReport found = empty_report("github", "alice");
  found.sections = {Section{"Issues", {}}};
  const json document =
      json::parse(json_document(SAMPLE_WINDOW,
                                {AccountReport{found},
                                 AccountReport{empty_report("launchpad", "nobody"),
                                               "error: launchpad: no person 'nobody'"}}));

  ASSERT_EQ(document["reports"].size(), 2u);
  EXPECT_FALSE(document["reports"][0].contains("error"));
  // A report with no note set has no note key, and one without an error has no error key.
  EXPECT_FALSE(document["reports"][0].contains("note"));
  const json& failed = document["reports"][1];
  // The written error drops the "error: " prefix given to AccountReport, and the failed report
  // keeps empty sections and warnings arrays.
  EXPECT_EQ(failed,
            (json{{"service", "launchpad"},
                  {"user", "nobody"},
                  {"sections", json::array()},
                  {"warnings", json::array()},
                  {"error", "launchpad: no person 'nobody'"}}));
}

TEST(JsonReport, WindowWithTimeOfDay) {
  const Window window{make_datetime(2024, 1, 1, 9, 30),
                      make_datetime(2024, 1, 1, 17, 0, 0, 250000)};
  // since and until are written in UTC with a trailing Z. The 250000 microseconds appear as six
  // fractional digits, while a whole second gets none. An empty account list gives an empty
  // reports array.
  const json document = json::parse(json_document(window, {}));
  EXPECT_EQ(document["since"], "2024-01-01T09:30:00Z");
  EXPECT_EQ(document["until"], "2024-01-01T17:00:00.250000Z");
  EXPECT_EQ(document["reports"], json::array());
}

TEST(JsonReport, InvalidUtf8IsRepaired) {
  // Invalid bytes are placed in the user name, a section title, an entry title and a warning.
  ActivityReport report = empty_report("github", "al\xffice");
  ActivityEntry entry{{"bad \xc3 title"}};
  entry.data.title = "bad \xc3 title \xed\xa0\x80 end";
  report.sections = {Section{"S\xfe", {entry}}};
  report.warnings = {"\x80 warning"};

  const std::string text = json_document(SAMPLE_WINDOW, {AccountReport{report}});

  // accept confirms the whole text is valid JSON before any value is read.
  ASSERT_TRUE(json::accept(text)) << text;
  const json one = json::parse(text)["reports"][0];
  const std::string replacement = "\xef\xbf\xbd";
  EXPECT_EQ(one["user"], "al" + replacement + "ice");
  EXPECT_EQ(one["sections"][0]["title"], "S" + replacement);
  // The three-byte sequence in the middle of the title is checked only through the prefix and
  // suffix around it, leaving open how many replacement strings it becomes.
  const std::string title = one["sections"][0]["entries"][0]["title"];
  EXPECT_TRUE(title.starts_with("bad " + replacement + " title ")) << title;
  EXPECT_TRUE(title.ends_with(replacement + " end")) << title;
  EXPECT_EQ(one["warnings"][0], replacement + " warning");
}

} // namespace
} // namespace plovrin::report
