/*
 * Checks the text each GitHub entry builder produces from one JSON object, rendered through
 * report::entry_text. The builders cover pull requests, reviews, issues, repositories and commits.
 * The cases feed missing, null and wrongly typed fields, which must become placeholders such as
 * "—", "(untitled)" and "[unknown]" rather than errors. Timestamps are shown as UTC days.
 */
#include <report/entry_text.hpp>
#include <sources/github/entries.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::sources::github {
namespace {

struct EntryCase {
  std::string name;
  json object;
  std::string expected;
};

// "[merged]" is shown whenever pull_request.merged_at holds a time. A null or missing merge time
// shows the state instead. The second case converts to UTC: 23:59:59 at -01:00 is 00:59:59 on
// 05-04.
TEST(GitHubEntries, PullRequestAuthoredShowsMergedWheneverMergeTimeIsGiven) {
  const std::vector<EntryCase> cases = {
      {"closed and merged",
       {{"state", "closed"},
        {"title", "Fix it"},
        {"created_at", "2024-05-01T08:00:00Z"},
        {"pull_request", {{"merged_at", "2024-05-02T10:00:00Z"}}},
        {"html_url", "https://github.com/a/b/pull/1"}},
       "  [merged] Fix it\n    created 2024-05-01 · merged 2024-05-02\n"
       "    https://github.com/a/b/pull/1"},
      {"open with null merge time",
       {{"state", "open"},
        {"title", "Draft"},
        {"created_at", "2024-05-03T23:59:59-01:00"},
        {"pull_request", {{"merged_at", nullptr}}},
        {"html_url", "u"}},
       "  [open] Draft\n    created 2024-05-04 · merged —\n    u"},
      {"merge time missing from an older server",
       {{"state", "closed"}, {"title", "Old"}, {"pull_request", json::object()}},
       "  [closed] Old\n    created — · merged —\n    "},
      {"nothing known", json::object(), "  [unknown] (untitled)\n    created — · merged —\n    "},
      {"pull_request of the wrong shape counts as empty",
       {{"state", "open"}, {"title", "T"}, {"pull_request", "merged"}},
       "  [open] T\n    created — · merged —\n    "},
      {"timestamp that is not text",
       {{"state", "open"}, {"title", "T"}, {"created_at", 1714550400}},
       "  [open] T\n    created — · merged —\n    "},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(report::entry_text(pull_request_entry(c.object)), c.expected);
  }
}

// A review shows the state field exactly as given, so a merged pull request appears as closed. It
// shows the updated date rather than the creation date.
TEST(GitHubEntries, ReviewKeepsTheStateTheServiceGives) {
  const std::vector<EntryCase> cases = {
      {"merged pull request shows closed",
       {{"state", "closed"},
        {"title", "Reviewed"},
        {"updated_at", "2024-05-06T12:00:00Z"},
        {"pull_request", {{"merged_at", "2024-05-02T10:00:00Z"}}},
        {"html_url", "https://github.com/a/b/pull/7"}},
       "  [closed] Reviewed\n    updated 2024-05-06\n    https://github.com/a/b/pull/7"},
      {"nothing known", json::object(), "  [unknown] (untitled)\n    updated —\n    "},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(report::entry_text(review_entry(c.object)), c.expected);
  }
}

// Roles are printed sorted and joined with slashes, whatever order they were given in.
// 2024-05-07T23:00+02:00 is 21:00 UTC, so the day stays 05-07. A missing number leaves "[#]".
TEST(GitHubEntries, IssueShowsItsRolesSortedAndItsFirstHit) {
  const json hit = {{"number", 42},
                    {"title", "Crash on start"},
                    {"html_url", "https://github.com/a/b/issues/42"},
                    {"created_at", "2024-05-01T00:00:00Z"},
                    {"updated_at", "2024-05-07T23:00:00+02:00"}};
  EXPECT_EQ(report::entry_text(
                issue_entry(issue_record(hit), RoleSet{"reported", "assigned", "commented"})),
            "  [#42] Crash on start\n"
            "    assigned/commented/reported · created 2024-05-01 · updated 2024-05-07\n"
            "    https://github.com/a/b/issues/42");
  EXPECT_EQ(report::entry_text(issue_entry(issue_record(json::object()), RoleSet{"assigned"})),
            "  [#] (untitled)\n    assigned · created — · updated —\n    ");
}

// The title falls back from full_name to name to "(unknown)". The pushed date comes from the
// argument, not from the object.
TEST(GitHubEntries, RepositoryFallsBackToItsNameAndAnUnknownBranch) {
  const DateTime pushed = make_datetime(2024, 5, 2, 13, 0);
  const std::vector<EntryCase> cases = {
      {"complete",
       {{"full_name", "alice/tool"},
        {"name", "tool"},
        {"default_branch", "main"},
        {"html_url", "https://github.com/alice/tool"}},
       "  alice/tool\n    default branch main · pushed 2024-05-02\n"
       "    https://github.com/alice/tool"},
      {"no full name",
       {{"name", "tool"}},
       "  tool\n    default branch — · pushed 2024-05-02\n    "},
      {"no names at all",
       json::object(),
       "  (unknown)\n    default branch — · pushed 2024-05-02\n    "},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(report::entry_text(repository_entry(c.object, pushed)), c.expected);
  }
}

// The author date (05-03) and committer date (06-01) differ, so a test can tell which one is used.
// A discarded value leaves the field out entirely, which differs from setting it to null.
json commit_with(const json& message, const json& sha) {
  json commit = {{"commit",
                  {{"author", {{"date", "2024-05-03T10:00:00Z"}}},
                   {"committer", {{"date", "2024-06-01T10:00:00Z"}}}}},
                 {"html_url", "https://github.com/alice/tool/commit/1"}};
  if (!message.is_discarded()) {
    commit["commit"]["message"] = message;
  }
  if (!sha.is_discarded()) {
    commit["sha"] = sha;
  }
  return commit;
}

// The title is the message's first line, with the CR of a CR LF ending dropped. An empty, null or
// missing message gives "(no message)", but a message starting with a line break gives an empty
// title. A 40-character sha is cut to 7 characters and a shorter one is kept whole. A missing or
// non-text sha leaves the field empty, so the line starts with a space before "·".
TEST(GitHubEntries, CommitShowsFirstLineShortShaAndAuthorDate) {
  const json none = json::value_t::discarded;
  const std::string sha40 = "0791cc7b1a706ab5d7c607ddff35de4d486ba3e9";
  const std::string tail = "\n    https://github.com/alice/tool/commit/1";
  const std::vector<EntryCase> cases = {
      {"message with a body",
       commit_with("Fix crash\n\nDetails", sha40),
       "  alice/tool: Fix crash\n    0791cc7 · 2024-05-03" + tail},
      {"CR LF line end",
       commit_with("Fix crash\r\nmore", sha40),
       "  alice/tool: Fix crash\n    0791cc7 · 2024-05-03" + tail},
      {"empty message",
       commit_with("", sha40),
       "  alice/tool: (no message)\n    0791cc7 · 2024-05-03" + tail},
      {"null message",
       commit_with(nullptr, sha40),
       "  alice/tool: (no message)\n    0791cc7 · 2024-05-03" + tail},
      {"missing message",
       commit_with(none, sha40),
       "  alice/tool: (no message)\n    0791cc7 · 2024-05-03" + tail},
      {"message starting with a line break",
       commit_with("\nbody", sha40),
       "  alice/tool: \n    0791cc7 · 2024-05-03" + tail},
      {"short sha shown whole",
       commit_with("m", "abc"),
       "  alice/tool: m\n    abc · 2024-05-03" + tail},
      {"missing sha", commit_with("m", none), "  alice/tool: m\n     · 2024-05-03" + tail},
      {"sha that is not text",
       commit_with("m", 12345678),
       "  alice/tool: m\n     · 2024-05-03" + tail},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(report::entry_text(commit_entry("alice/tool", c.object)), c.expected);
  }
}

// Only commit.author.date counts. A committer date alone, a non-object commit, or an unparsable
// date all give nullopt.
TEST(GitHubEntries, CommitDateIsTheAuthorDate) {
  EXPECT_EQ(commit_date(commit_with("m", "s")), make_datetime(2024, 5, 3, 10, 0));
  EXPECT_EQ(commit_date({{"commit", {{"committer", {{"date", "2024-05-03T10:00:00Z"}}}}}}),
            std::nullopt);
  EXPECT_EQ(commit_date({{"commit", "not an object"}}), std::nullopt);
  EXPECT_EQ(commit_date({{"commit", {{"author", {{"date", "yesterday"}}}}}}), std::nullopt);
}

} // namespace
} // namespace plovrin::sources::github
