/*
 * Unit-tests the GitLab entry builders through the text report::entry_text renders, along with the
 * is_push and is_merge_request_approval predicates and the project_path fallback. The cases feed
 * partial or wrongly typed JSON, and the exact expected text shows the defaults. These are "—" for
 * missing or unparsable dates, "(untitled)", "!?", "[unknown]", and empty reference and URL lines.
 */
#include <report/entry_text.hpp>
#include <sources/gitlab/entries.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plovrin::sources::gitlab {
namespace {

using nlohmann::json;

// In the complete case a multi-line title is joined with a space. The merge time 23:30 at -02:00
// is 01:30 UTC on the next day, so it prints 2024-03-06. A present merged_at turns the state into
// [merged]. A null merged_at and a garbage created_at both print "—", and references without
// "full" leave the reference line empty.
TEST(GitLabMergeRequestEntry, ShowsStateDatesAndDefaults) {
  const struct {
    const char* what;
    json merge_request;
    const char* expected;
  } cases[] = {
      {"complete",
       {{"state", "merged"},
        {"iid", 12},
        {"title", "Fix the parser\nwith a second line"},
        {"references", {{"full", "group/proj!12"}}},
        {"created_at", "2024-03-04T10:00:00.000Z"},
        {"merged_at", "2024-03-05T23:30:00.000-02:00"},
        {"web_url", "https://gitlab.example/group/proj/-/merge_requests/12"}},
       "  [merged] !12 Fix the parser with a second line\n"
       "    group/proj!12\n"
       "    created 2024-03-04 · merged 2024-03-06\n"
       "    https://gitlab.example/group/proj/-/merge_requests/12"},
      {"merge time overrides the state",
       {{"state", "opened"}, {"iid", 1}, {"title", "t"}, {"merged_at", "2024-03-05T00:00:00Z"}},
       "  [merged] !1 t\n    \n    created — · merged 2024-03-05\n    "},
      {"nothing known",
       json::object(),
       "  [unknown] !? (untitled)\n    \n    created — · merged —\n    "},
      {"null merge time and empty references",
       {{"state", "closed"},
        {"iid", 3},
        {"title", "x"},
        {"merged_at", nullptr},
        {"references", json::object()},
        {"created_at", "garbage"}},
       "  [closed] !3 x\n    \n    created — · merged —\n    "},
      {"references without full",
       {{"state", "opened"}, {"iid", 4}, {"title", "y"}, {"references", {{"short", "!4"}}}},
       "  [opened] !4 y\n    \n    created — · merged —\n    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(report::entry_text(merge_request_entry(c.merge_request)), c.expected);
  }
}

TEST(GitLabEventEntries, ApprovalAndPushLayouts) {
  const json approval = {{"action_name", "approved"},
                         {"target_type", "MergeRequest"},
                         {"target_title", "Speed up CI"},
                         {"created_at", "2024-03-06T08:00:00Z"}};
  // The project path and web URL are passed in already resolved; a missing target title prints
  // "(untitled)".
  EXPECT_EQ(report::entry_text(approval_entry(approval, "grp/app", "W/-/merge_requests/9")),
            "  Speed up CI\n    grp/app · approved 2024-03-06\n    W/-/merge_requests/9");
  EXPECT_EQ(
      report::entry_text(approval_entry({{"created_at", "2024-03-06T08:00:00Z"}}, "project 4", "")),
      "  (untitled)\n    project 4 · approved 2024-03-06\n    ");

  // Push dates are taken in UTC: 01:00 at +02:00 prints the previous day. The commit title is cut
  // at its first line break, including \r\n, so a title starting with one prints empty. A missing
  // count prints as 0 commits, and the ref type is left empty with the ref shown as "?". A tag
  // with zero commits prints "tag v1 pushed" above a line with only the date.
  const struct {
    const char* what;
    json event;
    const char* expected;
  } pushes[] = {
      {"three commits",
       {{"created_at", "2024-03-07T01:00:00+02:00"},
        {"push_data",
         {{"commit_count", 3},
          {"ref_type", "branch"},
          {"ref", "main"},
          {"ref_count", nullptr},
          {"commit_title", "Add thing\r\n\r\nLonger text"}}}},
       "  grp/app: Add thing\n    branch main · 3 commits · 2024-03-06"},
      {"one commit",
       {{"created_at", "2024-03-07T01:00:00Z"},
        {"push_data",
         {{"commit_count", 1}, {"ref_type", "branch"}, {"ref", "fix"}, {"commit_title", "Fix"}}}},
       "  grp/app: Fix\n    branch fix · 1 commit · 2024-03-07"},
      {"without push data",
       {{"created_at", "2024-03-07T01:00:00Z"}},
       "  grp/app: (no message)\n     ? · 0 commits · 2024-03-07"},
      {"tag without an action",
       {{"created_at", "2024-03-07T01:00:00Z"},
        {"push_data",
         {{"commit_count", 0}, {"ref_type", "tag"}, {"ref", "v1"}, {"commit_title", nullptr}}}},
       "  grp/app: tag v1 pushed\n    2024-03-07"},
      {"title starting with a line break",
       {{"created_at", "2024-03-07T01:00:00Z"},
        {"push_data", {{"ref_type", "branch"}, {"ref", "x"}, {"commit_title", "\nbody"}}}},
       "  grp/app: \n    branch x · 0 commits · 2024-03-07"},
  };
  for (const auto& c : pushes) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(report::entry_text(push_entry(c.event, "grp/app")), c.expected);
  }
}

TEST(GitLabEventEntries, ActionsThatCount) {
  // Only these exact strings count as pushes. Case and a trailing space matter, and values that
  // are not strings are rejected.
  for (const char* action : {"pushed", "pushed to", "pushed new"}) {
    EXPECT_TRUE(is_push(action)) << action;
  }
  for (const json& action : {json("deleted"),
                             json("Pushed to"),
                             json("pushed to "),
                             json(nullptr),
                             json("approved"),
                             json(1)}) {
    EXPECT_FALSE(is_push(action)) << action;
  }
  // An approval needs action_name exactly "approved" and target_type exactly "MergeRequest".
  EXPECT_TRUE(
      is_merge_request_approval({{"action_name", "approved"}, {"target_type", "MergeRequest"}}));
  EXPECT_FALSE(is_merge_request_approval({{"action_name", "approved"}, {"target_type", "Issue"}}));
  EXPECT_FALSE(
      is_merge_request_approval({{"action_name", "Approved"}, {"target_type", "MergeRequest"}}));
  EXPECT_FALSE(
      is_merge_request_approval({{"action_name", "accepted"}, {"target_type", "MergeRequest"}}));
}

// A non-empty string path_with_namespace wins. Otherwise the event's project_id is used: id 0
// gives "project 0", a null or missing id gives "project ?", and a project that is not an object
// falls back.
TEST(GitLabEventEntries, ProjectPathFallsBackToTheEventsId) {
  const struct {
    json project;
    json event;
    const char* expected;
  } cases[] = {
      {{{"path_with_namespace", "a/b"}}, {{"project_id", 5}}, "a/b"},
      {json::object(), {{"project_id", 5}}, "project 5"},
      {{{"path_with_namespace", ""}}, {{"project_id", 5}}, "project 5"},
      {{{"path_with_namespace", nullptr}}, {{"project_id", 0}}, "project 0"},
      {json::array({1}), {{"project_id", 5}}, "project 5"},
      {json::object(), {{"project_id", nullptr}}, "project ?"},
      {json::object(), json::object(), "project ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project.dump() + " " + c.event.dump());
    EXPECT_EQ(project_path(c.project, c.event), c.expected);
  }
}

TEST(GitLabIssueEntry, RecordAndLayout) {
  const IssueRecord full = issue_record({{"web_url", "https://g/x/-/issues/3"},
                                         {"references", {{"full", "x#3"}}},
                                         {"title", "Crash"},
                                         {"created_at", "2024-03-01T00:00:00Z"},
                                         {"updated_at", "2024-03-09T12:00:00Z"}});
  // The roles are given as reported, assigned and print as "assigned/reported".
  EXPECT_EQ(report::entry_text(issue_entry(full, {"reported", "assigned"})),
            "  x#3 Crash\n    assigned/reported · created 2024-03-01 · updated 2024-03-09\n"
            "    https://g/x/-/issues/3");
  const IssueRecord bare = issue_record(json::object());
  EXPECT_EQ(issue_key(json::object()), "");
  // An empty reference leaves three spaces before "(untitled)"; the missing dates print "—" and
  // the URL line is empty.
  EXPECT_EQ(report::entry_text(issue_entry(bare, {"assigned"})),
            "   (untitled)\n    assigned · created — · updated —\n    ");
}

} // namespace
} // namespace plovrin::sources::gitlab
