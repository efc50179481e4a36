/*
 * End-to-end checks that run the built program against a mock HTTP server and compare its printed
 * report, and the requests it sent, for the GitHub sections beyond the default ones. asked()
 * reduces the server's log to one string per request so that order and content can be compared;
 * run_sample() passes the extra arguments through github_args with the server. Each run gets a
 * fresh MockServer, since its request log is what the test reads afterwards. The first test
 * compares an "all" run with a default run made against a second server with the same routes.
 */
#include <support/format_checks.hpp>
#include <support/hostile_text.hpp>
#include <support/mock_server.hpp>
#include <support/run_binary.hpp>
#include <support/section_blocks.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "mock.hpp"
#include "sample_week.hpp"

// Its own namespace, as the test files may be built as one.
namespace plovrin::testing::github::act_sections {
namespace {

using nlohmann::json;

// Heading of the trailing warnings block; the first test splices the added sections in just before
// it.
const std::string WARNINGS_HEADING = "Warnings (partial data — some queries failed):";
// Titles a run without --sections prints, used to pick those sections out of an "all" run so the
// two outputs can be compared.
const std::vector<std::string> DEFAULT_TITLES = {"Pull requests authored",
                                                 "Pull requests reviewed",
                                                 "Issues",
                                                 "Repositories modified",
                                                 "Commits pushed"};

RunResult run_sample(const MockServer& server, const std::vector<std::string>& extra) {
  return run_plovrin(github_args(server, extra));
}

// Each request as "METHOD path", a search's as its query.
std::vector<std::string> asked(const MockServer& server) {
  std::vector<std::string> asked;
  for (const RecordedRequest& request : server.requests()) {
    // Every search shares one path, so only its q parameter tells searches apart; a search without
    // q shows as "search " with an empty query.
    asked.push_back(request.path == "/search/issues" ? "search " + request.param("q").value_or("")
                                                     : request.method + " " + request.path);
  }
  return asked;
}

TEST(GitHubActSectionsEndToEnd, AllSectionsFollowTheDefaultOnesWithOneRequestEach) {
  MockServer default_server;
  route_sample_week(default_server);
  // One request at a time: they arrive in the order they are made, over one connection.
  const RunResult by_default = run_sample(default_server, {"--token", "t", "--max-requests", "1"});
  ASSERT_EQ(by_default.exit_code, 0) << by_default.err;

  MockServer server;
  route_sample_week(server);
  const RunResult all =
      run_sample(server, {"--token", "t", "--sections", "all", "--max-requests", "1"});

  EXPECT_EQ(all.exit_code, 0) << all.err;
  EXPECT_EQ(all.err, "");
  // The default sections as a default run shows them, then the others.
  EXPECT_EQ(only_sections(all.out, DEFAULT_TITLES), by_default.out);
  const std::string added = "Pull requests merged (1)\n"
                            "  [#21] Add the exporter\n"
                            "    octo/tool · created 2020-03-01 · merged 2020-03-15\n"
                            "    https://github.com/octo/tool/pull/21\n"
                            "\n"
                            "Reviews given (2)\n"
                            "  [approved] Speed up the parser\n"
                            "    octo/tool#7 · reviewed 2020-03-22\n"
                            "    https://github.com/octo/tool/pull/7\n"
                            "  [changes requested] Old refactoring\n"
                            "    octo/lib#12 · reviewed 2020-03-19\n"
                            "    https://github.com/octo/lib/pull/12\n"
                            "\n"
                            "Issues and pull requests commented on (3)\n"
                            "  [#5] Crash on empty input\n"
                            "    octo/tool · issue · 2 comments · last 2020-03-20\n"
                            "    https://github.com/octo/tool/issues/5\n"
                            "  [#7] Speed up the parser\n"
                            "    octo/tool · pull request · 1 comment · last 2020-03-19\n"
                            "    https://github.com/octo/tool/pull/7\n"
                            "  [#12] Old refactoring\n"
                            "    octo/lib · pull request · 1 comment · last 2020-03-16\n"
                            "    https://github.com/octo/lib/pull/12\n"
                            "\n"
                            "Issues closed (1)\n"
                            "  [#3] Old bug\n"
                            "    octo/tool · closed 2020-03-17\n"
                            "    https://github.com/octo/tool/issues/3\n"
                            "\n"
                            "Commits by repository (2)\n"
                            "  octo/tool\n"
                            "    5 commits\n"
                            "    https://github.com/octo/tool\n"
                            "  octo-org/private-thing\n"
                            "    1 commit\n"
                            "    https://github.com/octo-org/private-thing\n";
  // warned points at the newline that makes the blank line before the heading, so the head ends
  // with its last entry's own newline. The added "\n" opens a blank line before the new sections,
  // and the tail, starting with that newline, restores the blank line before the warnings.
  const std::size_t warned = by_default.out.find("\n" + WARNINGS_HEADING);
  // The splice needs the default run to have warnings at all; without them every check below would
  // be meaningless, so the test stops here.
  ASSERT_NE(warned, std::string::npos) << by_default.out;
  EXPECT_EQ(all.out,
            by_default.out.substr(0, warned) + "\n" + added + by_default.out.substr(warned));

  // The default run's requests, then one search, one page of the stream and
  // one GraphQL request.
  std::vector<std::string> expected = asked(default_server);
  // Pins the default run at eight requests, so the three expected after them are exactly the extra
  // sections' requests.
  EXPECT_EQ(expected.size(), 8u);
  expected.insert(expected.end(),
                  {"search type:pr author:jacquev6 is:merged merged:2020-03-10..2020-03-22",
                   "GET /users/jacquev6/events",
                   "POST /graphql"});
  EXPECT_EQ(asked(server), expected);
  // With --max-requests 1, all eleven requests, default and added, must share one connection.
  EXPECT_EQ(server.connection_count(), 1u);

  // "all" among other names is every section all the same.
  MockServer again;
  route_sample_week(again);
  // Listing "issues" beside "all" must change neither the output nor the requests, so no section
  // is added or asked for twice.
  EXPECT_EQ(
      run_sample(again, {"--token", "t", "--sections", "issues,all", "--max-requests", "1"}).out,
      all.out);
  EXPECT_EQ(asked(again), asked(server));
}

TEST(GitHubActSectionsEndToEnd, AllSectionsAsJsonAndMarkdown) {
  MockServer server;
  route_sample_week(server);

  // The lambda builds one "all" run for each set of format options it is handed, and the two
  // timestamps go along with it; the JSON document it yields is what the section kinds are read
  // from.
  const json document = expect_formats_of(
      [&](const std::vector<std::string>& format) {
        std::vector<std::string> extra{"--token", "t", "--sections", "all"};
        extra.insert(extra.end(), format.begin(), format.end());
        return run_sample(server, extra);
      },
      "2020-03-10T00:00:00Z",
      "2020-03-23T00:00:00Z");

  // Each expected set holds a single kind, so a section whose entries mix kinds, or a missing
  // section, fails the comparison.
  EXPECT_EQ(section_kinds(document),
            (std::map<std::string, std::set<std::string>>{
                {"Pull requests authored", {"pull-request"}},
                {"Pull requests reviewed", {"pull-request-review"}},
                {"Issues", {"issue"}},
                {"Repositories modified", {"repository"}},
                {"Commits pushed", {"commit"}},
                {"Pull requests merged", {"merge"}},
                {"Reviews given", {"review"}},
                {"Issues and pull requests commented on", {"comment"}},
                {"Issues closed", {"close"}},
                {"Commits by repository", {"contributions"}}}));
}

TEST(GitHubActSectionsEndToEnd, WindowOlderThanTheStreamIsSaidAndCommentsAreSearched) {
  // The stream keeps thirty days; this run's window is years old, and the
  // short stream does not reach back to it.
  MockServer server;
  // Only the comment search has a hit, dated inside the window. The event page holds two sample
  // events whose oldest, as the warning says, is 2020-03-20, so the stream stops short of the
  // 2020-03-10 start.
  route_recorded_account(
      server,
      {{"comments",
        hits_reply({{{"number", 5},
                     {"title", "Crash on empty input"},
                     {"html_url", "https://github.com/octo/tool/issues/5"},
                     {"repository_url", "https://api.github.com/repos/octo/tool"},
                     {"updated_at", "2020-03-21T10:00:00Z"}}})}});
  route_event_pages(
      server, "/users/jacquev6/events", {json::array({sample_events()[1], sample_events()[2]})});

  const RunResult run =
      run_sample(server, {"--token", "t", "--sections", "reviews,comments,closed"});

  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Output is compared from the first chosen section on, so whatever precedes it is left out. The
  // commented entry reads "updated" rather than a comment count because it came from the search,
  // and Issues closed is empty because no close is among the two events.
  EXPECT_EQ(run.out.substr(run.out.find("\n\nReviews given")),
            "\n\nReviews given (1)\n"
            "  [approved] Speed up the parser\n"
            "    octo/tool#7 · reviewed 2020-03-22\n"
            "    https://github.com/octo/tool/pull/7\n"
            "\n"
            "Issues and pull requests commented on (1)\n"
            "  [#5] Crash on empty input\n"
            "    octo/tool · issue · updated 2020-03-21\n"
            "    https://github.com/octo/tool/issues/5\n"
            "\n"
            "Issues closed (0)\n"
            "  (none)\n"
            "\n" +
                WARNINGS_HEADING +
                "\n  event stream: it keeps 300 events of 30 days at most and does not reach "
                "back to 2020-03-10 (oldest event 2020-03-20), so what happened before is "
                "missing; comments were found by search instead, matched by last update\n");
  // One events page, then the comment search; there is no GraphQL request, since contributions
  // were not chosen.
  EXPECT_EQ(asked(server),
            (std::vector<std::string>{"GET /users/jacquev6/events",
                                      "search commenter:jacquev6 updated:2020-03-10..2020-03-22"}));
}

TEST(GitHubActSectionsEndToEnd, ContributionsWithoutATokenWarnAndAskNothing) {
  MockServer server;
  route_sample_week(server);

  // No token anywhere: no option, no variable, no `gh` on the search path.
  const RunResult run = run_sample(server, {"--sections", "merged,contributions"});

  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The contributions section still prints, empty, and the run's last output line is the warning
  // that explains it.
  EXPECT_NE(run.out.find("Commits by repository (0)\n  (none)\n"), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with(
      "  contributions: GitHub's GraphQL API needs a token, so this section was left empty\n"))
      << run.out;
  // Only the merged search is sent: neither chosen section reads the event stream, and without a
  // token no GraphQL request is made.
  EXPECT_EQ(asked(server),
            (std::vector<std::string>{
                "search type:pr author:jacquev6 is:merged merged:2020-03-10..2020-03-22"}));
}

TEST(GitHubActSectionsEndToEnd, HostileTextsReachTheTerminalCleanedOnTheirOwnLines) {
  // Puts one text into a pull request title, a merged hit's title, a review state, two repository
  // names and a closed issue's title, so each chosen section shows it somewhere.
  const auto run_with = [](const std::string& text) {
    MockServer server;
    json pull = item("octo/tool", 7, text, true);
    json hit = merged_hits()[0];
    hit["title"] = text;
    json answer = contributions_answer();
    answer["data"]["user"]["contributionsCollection"]["commitContributionsByRepository"][0]
          ["repository"]["nameWithOwner"] = "octo/" + text;
    route_recorded_account(server, {{"merged", hits_reply({hit})}});
    route_event_pages(server,
                      "/users/jacquev6/events",
                      {json::array({event("PullRequestReviewEvent",
                                          "created",
                                          "2020-03-12T00:00:00Z",
                                          "octo/" + text,
                                          {{"review", {{"state", text}}}, {"pull_request", pull}}),
                                    event("IssueCommentEvent",
                                          "created",
                                          "2020-03-12T00:00:00Z",
                                          "octo/tool",
                                          {{"issue", pull}}),
                                    event("IssuesEvent",
                                          "closed",
                                          "2020-03-11T00:00:00Z",
                                          "octo/tool",
                                          {{"issue", item("octo/tool", 3, text)}}),
                                    sample_events().back()})});
    server.on("POST", "/graphql", json_reply(answer));
    return run_sample(
        server, {"--token", "t", "--sections", "merged,reviews,comments,closed,contributions"});
  };
  // A run with harmless text first proves the text reaches the output, as the review's bracketed
  // vote and title and as a repository line; otherwise the cleaning checks below would pass
  // vacuously.
  const RunResult plain = run_with("plain");
  ASSERT_NE(plain.out.find("  [plain] plain\n"), std::string::npos) << plain.out;
  ASSERT_NE(plain.out.find("  octo/plain\n"), std::string::npos) << plain.out;
  // expect_clean_runs gets a runner and the plain run to compare against; when the runner is told
  // a text does not fit JSON, it runs with "plain" instead.
  expect_clean_runs(
      [&](const std::string& text, bool fits_json) { return run_with(fits_json ? text : "plain"); },
      plain);
}

} // namespace
} // namespace plovrin::testing::github::act_sections
