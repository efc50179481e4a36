#include <support/format_checks.hpp>
#include <support/hostile_text.hpp>
#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sample_week.hpp"

namespace plovrin::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

json note_event(const std::string& at, const json& note, const std::string& title = "") {
  json event = {{"project_id", 5},
                {"action_name", "commented on"},
                {"target_type", "DiffNote"},
                {"target_iid", 7001},
                {"note", note},
                {"created_at", at}};
  if (!title.empty()) {
    event["target_title"] = title;
  }
  return event;
}

json target_event(const std::string& action,
                  const std::string& type,
                  int project,
                  int iid,
                  const std::string& at,
                  const std::string& title = "") {
  json event = {{"project_id", project},
                {"action_name", action},
                {"target_type", type},
                {"target_iid", iid},
                {"created_at", at}};
  if (!title.empty()) {
    event["target_title"] = title;
  }
  return event;
}

const json MR_4_NOTE = {{"noteable_type", "MergeRequest"}, {"noteable_iid", 4}, {"body", "lgtm"}};
const json ISSUE_9_NOTE = {{"noteable_type", "Issue"}, {"noteable_iid", 9}};

// A week of acts, newest first as the service sends them: two comments on
// the person's own merge request, whose title the events lack, which the
// person then merged;
// a comment on an issue and on a commit; an issue closed twice (the later
// close counts); a merge request in another project closed without a title,
// whose title cannot be read; acts just outside the window on both sides.
json acts_week(const std::string& issue_title) {
  return json::array({
      note_event("2024-03-11T00:00:00Z", ISSUE_9_NOTE, issue_title),
      note_event("2024-03-09T10:00:00Z", MR_4_NOTE),
      target_event("accepted", "MergeRequest", 5, 4, "2024-03-08T12:00:00Z"),
      note_event("2024-03-08T10:00:00Z", MR_4_NOTE),
      target_event("closed", "Issue", 5, 9, "2024-03-07T09:00:00Z", issue_title),
      note_event("2024-03-06T08:00:00Z",
                 {{"noteable_type", "Commit"}, {"commit_id", "abcdef0123456789"}},
                 "Fix the build"),
      note_event("2024-03-05T08:00:00Z", ISSUE_9_NOTE, issue_title),
      target_event("closed", "Issue", 5, 9, "2024-03-04T09:00:00Z", issue_title),
      target_event("closed", "MergeRequest", 6, 6, "2024-03-04T08:00:00Z"),
      target_event("pushed to", "", 5, 0, "2024-03-04T07:00:00Z"),
      target_event("closed", "Issue", 5, 10, "2024-03-02T23:59:59Z", "Too early"),
  });
}

json authored_merge_request(int iid, const std::string& created, const json& merged) {
  return {{"iid", iid},
          {"project_id", 5},
          {"state", merged.is_null() ? "opened" : "merged"},
          {"title", "Own change " + std::to_string(iid)},
          {"created_at", created},
          {"merged_at", merged},
          {"references", {{"full", "g/p!" + std::to_string(iid)}}},
          {"web_url", "https://gl.example/g/p/-/merge_requests/" + std::to_string(iid)}};
}

void serve_acts_week(MockServer& server, const std::string& issue_title) {
  server.on("GET", "/api/v4/users", Reply{200, R"([{"id":7,"username":"alice"}])"});
  server.on(
      "GET",
      "/api/v4/merge_requests",
      Reply{200,
            json::array({authored_merge_request(8, "2024-03-06T00:00:00Z", "2024-03-11T00:00:00Z"),
                         authored_merge_request(7, "2024-03-04T00:00:00Z", "2024-03-09T15:00:00Z"),
                         authored_merge_request(4, "2024-03-03T00:00:00Z", "2024-03-08T12:00:00Z"),
                         authored_merge_request(3, "2024-03-03T00:00:00Z", nullptr)})
                .dump()});
  server.on("GET", "/api/v4/users/7/events", Reply{200, acts_week(issue_title).dump()});
  server.on("GET", "/api/v4/issues", Reply{200, "[]"});
  server.on("GET",
            "/api/v4/projects/5",
            Reply{200, R"({"path_with_namespace":"g/p","web_url":"https://gl.example/g/p"})"});
  server.on("GET",
            "/api/v4/projects/6",
            Reply{200, R"({"path_with_namespace":"g/q","web_url":"https://gl.example/g/q"})"});
  server.on("GET",
            "/api/v4/projects/5/merge_requests/4",
            Reply{200, R"({"iid":4,"title":"Own change 4"})"});
  server.on("GET", "/api/v4/projects/6/merge_requests/6", Reply{500, "{}"});
}

// A run with a token and `extra` arguments.
RunResult run_with_token(const MockServer& server, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--token", "t"};
  args.insert(args.end(), extra.begin(), extra.end());
  return gitlab::run_alice(server, args);
}
const std::string ACT_SECTIONS =
    R"(Comments (3)
  g/p!4 Own change 4
    merge request · 2 comment(s) · latest 2024-03-09
    https://gl.example/g/p/-/merge_requests/4
  g/p@abcdef01 Fix the build
    commit · 1 comment(s) · latest 2024-03-06
    https://gl.example/g/p/-/commit/abcdef0123456789
  g/p#9 Crash on start
    issue · 1 comment(s) · latest 2024-03-05
    https://gl.example/g/p/-/issues/9

Merge requests merged (2)
  g/p!7 Own change 7
    authored · merged 2024-03-09
    https://gl.example/g/p/-/merge_requests/7
  g/p!4 Own change 4
    authored/merged · merged 2024-03-08
    https://gl.example/g/p/-/merge_requests/4

Issues and merge requests closed (2)
  g/p#9 Crash on start
    issue · closed 2024-03-07
    https://gl.example/g/p/-/issues/9
  g/q!6 (untitled)
    merge request · closed 2024-03-04
    https://gl.example/g/q/-/merge_requests/6
)";

TEST(GitLabActSections, AllSectionsFromOneEventListingWithTitlesReadOnce) {
  MockServer server;
  serve_acts_week(server, "Crash on start");

  // One request at a time, so that they arrive in the order they are made.
  const RunResult result =
      run_with_token(server, {"--sections", "comments,merged,closed", "--max-requests", "1"});

  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "Activity report — gitlab / ~alice\n"
            "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n\n" +
                ACT_SECTIONS +
                "\nWarnings (partial data — some queries failed):\n"
                "  title of /projects/6/merge_requests/6: HTTP 500\n");

  std::vector<std::string> paths;
  for (const auto& request : server.requests()) {
    paths.push_back(request.path);
  }
  // The merge request with three acts is read once; the project of each item
  // once; no listing beyond the two the source already makes.
  EXPECT_EQ(paths,
            (std::vector<std::string>{"/api/v4/users",
                                      "/api/v4/merge_requests",
                                      "/api/v4/users/7/events",
                                      "/api/v4/projects/5",
                                      "/api/v4/projects/6",
                                      "/api/v4/projects/5/merge_requests/4",
                                      "/api/v4/projects/6/merge_requests/6"}));
}

// The section titled `title`, up to the blank line after it.
std::string block(const std::string& out, const std::string& title) {
  const auto start = out.find(title + " (");
  if (start == std::string::npos) {
    return "<no section " + title + ">";
  }
  std::string text = out.substr(start, out.find("\n\n", start) - start);
  if (text.ends_with('\n')) {
    text.pop_back();
  }
  return text;
}

TEST(GitLabActSections, EachSectionAloneReadsOnlyWhatItNeeds) {
  const struct {
    const char* section;
    const char* title;
    std::vector<std::string> paths;
  } cases[] = {
      // Events come before titles: the projects of the window's events are
      // looked up as they are read.
      {"comments",
       "Comments",
       {"/api/v4/users",
        "/api/v4/users/7/events",
        "/api/v4/projects/5",
        "/api/v4/projects/6",
        "/api/v4/projects/5/merge_requests/4"}},
      {"merged",
       "Merge requests merged",
       {"/api/v4/users",
        "/api/v4/merge_requests",
        "/api/v4/users/7/events",
        "/api/v4/projects/5",
        "/api/v4/projects/6",
        "/api/v4/projects/5/merge_requests/4"}},
      {"closed",
       "Issues and merge requests closed",
       {"/api/v4/users",
        "/api/v4/users/7/events",
        "/api/v4/projects/5",
        "/api/v4/projects/6",
        "/api/v4/projects/6/merge_requests/6"}},
  };
  MockServer full_server;
  serve_acts_week(full_server, "Crash on start");
  // One request at a time, so that they arrive in the order they are made.
  const RunResult full =
      run_with_token(full_server, {"--sections", "comments,merged,closed", "--max-requests", "1"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    MockServer server;
    serve_acts_week(server, "Crash on start");
    const RunResult chosen =
        run_with_token(server, {"--sections", c.section, "--max-requests", "1"});
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    EXPECT_EQ(block(chosen.out, c.title), block(full.out, c.title));
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) {
      paths.push_back(request.path);
    }
    EXPECT_EQ(paths, c.paths);
  }
}

TEST(GitLabActSections, DefaultRunIsUnchangedAndAllAddsTheActSections) {
  MockServer server;
  serve_acts_week(server, "Crash on start");
  const RunResult by_default = run_with_token(server, {});
  const std::size_t default_requests = server.requests().size();
  const RunResult all = run_with_token(server, {"--sections", "all"});
  const std::size_t all_requests = server.requests().size() - default_requests;

  EXPECT_EQ(by_default.exit_code, 0) << by_default.err;
  EXPECT_EQ(all.exit_code, 0) << all.err;
  EXPECT_THAT(by_default.out, ::testing::Not(HasSubstr("Comments (")));
  // The default run looks up the project of each event in the window (5 and
  // 6) but reads no title; all sections add the two titles and nothing else.
  EXPECT_EQ(default_requests, 7U);
  EXPECT_EQ(all_requests, 9U);
  EXPECT_EQ(all.out.substr(0, all.out.find("Comments (")), by_default.out + "\n");
  EXPECT_THAT(all.out, HasSubstr(ACT_SECTIONS));
}

TEST(GitLabActSections, KindsAndFactsReachJsonAndMarkdown) {
  MockServer server;
  serve_acts_week(server, "Crash on start");
  const json document = expect_formats_of(
      [&](const std::vector<std::string>& format) {
        std::vector<std::string> extra = {"--sections", "comments,merged,closed"};
        extra.insert(extra.end(), format.begin(), format.end());
        return run_with_token(server, extra);
      },
      "2024-03-03T00:00:00Z",
      "2024-03-11T00:00:00Z");
  EXPECT_EQ(section_kinds(document),
            (std::map<std::string, std::set<std::string>>{
                {"Comments", {"comment"}},
                {"Merge requests merged", {"merge"}},
                {"Issues and merge requests closed", {"close"}}}));
}

TEST(GitLabActSections, HostileTextsReachTheTerminalCleaned) {
  const auto run_with = [](const std::string& text, bool in_json) {
    MockServer server;
    serve_acts_week(server, in_json ? text : "plain");
    // A title answer that is no JSON is quoted in the warning.
    server.on("GET", "/api/v4/projects/6/merge_requests/6", Reply{200, "<p>" + text, "text/html"});
    return run_with_token(server, {"--sections", "comments,merged,closed"});
  };
  expect_clean_runs(run_with, run_with("plain", true));
}

} // namespace
} // namespace plovrin::testing
