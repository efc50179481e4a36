/*
 * Runs the built binary against a mock GitLab server and checks the report text, the exact order
 * of API requests and their headers, paging, warnings and exit codes. Each test scripts the mock
 * routes, using serve_captured_week for recorded data or serve_quiet_user for empty listings with
 * one route overridden. It then runs the binary through run_plovrin or run_alice and inspects
 * stdout, stderr, the exit code and server.requests(). Table-driven tests build a fresh MockServer
 * per case, so recorded requests and connection counts never carry over between cases.
 * merge_request, merge_request_page and numbered_pages build listing bodies and x-next-page
 * headers for the paging cases.
 */
#include <support/format_checks.hpp>
#include <support/hostile_text.hpp>
#include <support/mock_server.hpp>
#include <support/run_binary.hpp>
#include <support/section_blocks.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sample_week.hpp"

namespace plovrin::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Passed as --since and --until. The until day is exclusive: the report's period ends on the day
// before it, and the created_before bound is midnight of that day.
const std::string WINDOW_SINCE = "2024-11-29";
const std::string WINDOW_UNTIL = "2024-12-10";

using gitlab::run_alice;
using gitlab::sample;
using gitlab::serve_captured_week;

// Exact stdout for the captured week when a token is given. The no-token case expects this text
// followed by its warnings block.
const std::string CAPTURED_WEEK_REPORT =
    R"(Activity report — gitlab / ~John_Smith
Period: 2024-11-29 .. 2024-12-09 (UTC, inclusive)

Merge requests authored (1)
  [opened] !1 Draft: Test pipeline webhook
    Cogitri/test-project-webhook!1
    created 2020-07-04 · merged —
    https://gitlab.com/Cogitri/test-project-webhook/-/merge_requests/1

Merge requests approved (1)
  Add the road editor
    jordilin/gitlapi · approved 2024-12-09
    https://gitlab.com/jordilin/gitlapi/-/merge_requests/33

Issues (2)
  profclems/glab#3 thdf
    assigned/reported · created 2020-07-24 · updated 2020-07-24
    https://gitlab.com/profclems/glab/-/issues/3
  jordilin/gitlapi#5 Assigned only
    assigned · created 2024-12-01 · updated 2024-12-08
    https://gitlab.com/jordilin/gitlapi/-/issues/5

Commits pushed (3)
  jordilin/gitlapi: tests: extend screen width for button accessibility during gui tests
    branch Drawing-Roads · 1 commit · 2024-12-09
  jordilin/gitlapi: tests: fix resizable roads and junction move tests
    branch FixTests · 1 commit · 2024-12-05
  jordilin/gitlapi: feat: new junction creation on junction dragging with intersecting ...
    branch integration · 64 commits · 2024-11-29
)";

// Runs the captured week twice: once with a token on a bare address, and once without a token
// behind a path prefix. In both runs the report and the request sequence must match.
TEST(GitLabEndToEnd, CapturedWeekGivesTheFullReportOverOneConnection) {
  const struct {
    const char* what;
    const char* prefix;
    const char* url_suffix;
    std::vector<std::string> token_args;
    // Expected PRIVATE-TOKEN header on every request; nullopt means the header must be absent.
    std::optional<std::string> token;
    // Appended to CAPTURED_WEEK_REPORT; a missing token is reported on stdout, not stderr.
    std::string warnings;
  } cases[] = {
      {"token given, bare address", "", "", {"--token", "glpat-123"}, "glpat-123", ""},
      {"no token, address with a path and trailing slashes",
       "/gitlab",
       "/gitlab///",
       {},
       std::nullopt,
       "\nWarnings (partial data — some queries failed):\n"
       "  no GitLab token found (set 127_TOKEN or GITLAB_TOKEN); unauthenticated access is "
       "heavily rate-limited\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh server per case keeps requests() and connection_count() specific to this case.
    MockServer server;
    serve_captured_week(server, c.prefix);
    // The second case adds "///" after the path prefix, and the requests must still land under
    // /gitlab/api/v4, so repeated trailing slashes are dropped.
    std::vector<std::string> args = {"gitlab",
                                     "John_Smith",
                                     "--url",
                                     server.url() + c.url_suffix,
                                     "--since",
                                     WINDOW_SINCE,
                                     "--until",
                                     WINDOW_UNTIL};
    // Token options go last; the first case adds none, so stderr and the header checks show the
    // no-token path.
    args.insert(args.end(), c.token_args.begin(), c.token_args.end());

    const RunResult result = run_plovrin(args);

    // stderr stays empty even when warnings are printed, because warnings belong to the report.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, CAPTURED_WEEK_REPORT + c.warnings);

    // The prefix is kept in front of /api/v4, which proves the address path is preserved and not
    // replaced.
    const std::string api = std::string(c.prefix) + "/api/v4";
    // Every listing request ends with per_page 100 and page 1, after its own parameters.
    const Pairs paging = {{"per_page", "100"}, {"page", "1"}};
    const auto with_paging = [&](Pairs params) {
      params.insert(params.end(), paging.begin(), paging.end());
      return params;
    };
    // Fixed order: the user lookup comes first and yields id 1, which the author_id, assignee_id
    // and events path use. Events widen the window by a day on each side. Project 1877 is fetched
    // once, although it backs both the approval and the pushes. Reported issues filter on creation
    // time and assigned issues on update time.
    const std::vector<std::pair<std::string, Pairs>> expected = {
        {api + "/users", {{"username", "John_Smith"}}},
        {api + "/merge_requests",
         with_paging({{"scope", "all"},
                      {"author_id", "1"},
                      {"created_after", "2024-11-29T00:00:00Z"},
                      {"created_before", "2024-12-10T00:00:00Z"},
                      {"order_by", "created_at"},
                      {"sort", "desc"}})},
        {api + "/users/1/events",
         with_paging({{"after", "2024-11-28"}, {"before", "2024-12-11"}, {"sort", "desc"}})},
        {api + "/projects/1877", {}},
        {api + "/issues",
         with_paging({{"scope", "all"},
                      {"author_id", "1"},
                      {"created_after", "2024-11-29T00:00:00Z"},
                      {"created_before", "2024-12-10T00:00:00Z"},
                      {"order_by", "updated_at"},
                      {"sort", "desc"}})},
        {api + "/issues",
         with_paging({{"scope", "all"},
                      {"assignee_id", "1"},
                      {"updated_after", "2024-11-29T00:00:00Z"},
                      {"updated_before", "2024-12-10T00:00:00Z"},
                      {"order_by", "updated_at"},
                      {"sort", "desc"}})},
    };
    const auto requests = server.requests();
    // ASSERT stops the case before the loop could index past expected.
    ASSERT_EQ(requests.size(), expected.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      SCOPED_TRACE(requests[i].target);
      EXPECT_EQ(requests[i].method, "GET");
      EXPECT_EQ(requests[i].path, expected[i].first);
      EXPECT_EQ(requests[i].query, expected[i].second);
      EXPECT_EQ(requests[i].header("Accept"), "application/json");
      EXPECT_EQ(requests[i].header("User-Agent"), "plovrin");
      // With no token the header lookup must give nullopt, not an empty string.
      EXPECT_EQ(requests[i].header("PRIVATE-TOKEN"), c.token);
    }
    // All six requests must share one connection.
    EXPECT_EQ(server.connection_count(), 1U);
  }
}

// Answers the user lookup and every listing with nothing, so that one route
// at a time can be scripted.
void serve_quiet_user(MockServer& server) {
  // The id 7 must match the events route below; any other id would leave events unanswered.
  server.on("GET", "/api/v4/users", Reply{200, R"([{"id":7,"username":"alice"}])"});
  server.on("GET", "/api/v4/merge_requests", Reply{200, "[]"});
  server.on("GET", "/api/v4/users/7/events", Reply{200, "[]"});
  server.on("GET", "/api/v4/issues", Reply{200, "[]"});
}

// Builds one merge request whose text is predictable from iid alone: iid 2 gives title "MR 2",
// reference "g/p!2" and url "u/2".
std::string merge_request(int iid) {
  return json{{"iid", iid},
              {"state", "opened"},
              {"title", "MR " + std::to_string(iid)},
              {"created_at", "2024-03-04T00:00:00Z"},
              {"references", {{"full", "g/p!" + std::to_string(iid)}}},
              {"web_url", "u/" + std::to_string(iid)}}
      .dump();
}

// A one-entry page whose x-next-page header names the following page; an empty value announces no
// further page.
Reply merge_request_page(int iid, const std::string& next) {
  return Reply{200, "[" + merge_request(iid) + "]", "application/json", {{"x-next-page", next}}};
}

// Pages 1 to `count` of one merge request each, each announcing the next but
// the last, which announces `after_last`.
std::vector<Reply> numbered_pages(int count, const std::string& after_last) {
  std::vector<Reply> pages;
  for (int iid = 1; iid <= count; ++iid) {
    // numbered_pages(3, "") announces "2", "3", then "". numbered_pages(11, "12") still announces
    // a page after the eleventh.
    pages.push_back(merge_request_page(iid, iid < count ? std::to_string(iid + 1) : after_last));
  }
  return pages;
}

// Runs the captured week in the JSON and Markdown formats through expect_formats_of. The helper
// gets the window as timestamps, from midnight of --since to midnight of --until.
TEST(GitLabEndToEnd, CapturedWeekAsJsonAndMarkdown) {
  MockServer server;
  serve_captured_week(server, "");

  const json document = expect_formats_of(
      [&](const std::vector<std::string>& format) {
        std::vector<std::string> args{"gitlab",
                                      "John_Smith",
                                      "--url",
                                      server.url(),
                                      "--token",
                                      "glpat-123",
                                      "--since",
                                      WINDOW_SINCE,
                                      "--until",
                                      WINDOW_UNTIL};
        // The format options are added after the common arguments for each run.
        args.insert(args.end(), format.begin(), format.end());
        return run_plovrin(args);
      },
      "2024-11-29T00:00:00Z",
      "2024-12-10T00:00:00Z");

  // Each report section must hold entries of exactly one kind.
  EXPECT_EQ(
      section_kinds(document),
      (std::map<std::string, std::set<std::string>>{{"Merge requests authored", {"merge-request"}},
                                                    {"Merge requests approved", {"approval"}},
                                                    {"Issues", {"issue"}},
                                                    {"Commits pushed", {"push"}}}));
}

// Merge request paging follows x-next-page for at most 10 pages. The cap warning appears only
// while a next page is still announced, so exactly ten pages that end cleanly give no warning. A
// failure on page 2 discards the entry from page 1 (0 entries) and reports the HTTP status.
TEST(GitLabEndToEnd, MergeRequestListingFollowsPagesUpToTheCap) {
  const struct {
    const char* what;
    std::vector<Reply> pages;
    std::size_t requests;
    std::size_t entries;
    std::string warning;
  } cases[] = {
      {"three pages", numbered_pages(3, ""), 3, 3, ""},
      {"always a next page",
       numbered_pages(11, "12"),
       10,
       10,
       "  MRs authored: stopped after 10 pages of 100\n"},
      {"exactly ten pages", numbered_pages(10, ""), 10, 10, ""},
      {"second page fails",
       {merge_request_page(1, "2"), Reply{500, R"({"message":"500 Internal Server Error"})"}},
       2,
       0,
       "  MRs authored: HTTP 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MockServer server;
    serve_quiet_user(server);
    // on_sequence answers successive requests to this route with the pages in order.
    server.on_sequence("GET", "/api/v4/merge_requests", c.pages);

    const RunResult result = run_alice(server);

    EXPECT_EQ(result.exit_code, 0);
    std::vector<std::string> pages;
    for (const auto& request : server.requests()) {
      if (request.path == "/api/v4/merge_requests") {
        // A missing page parameter is recorded as "-", so it fails the numbering check below
        // instead of being dropped.
        pages.push_back(request.param("page").value_or("-"));
      }
    }
    ASSERT_EQ(pages.size(), c.requests);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // Pages must be asked as 1, 2, … with no gap or repeat.
      EXPECT_EQ(pages[i], std::to_string(i + 1));
    }
    EXPECT_THAT(result.out,
                HasSubstr("Merge requests authored (" + std::to_string(c.entries) + ")\n"));
    // When entries is 0, no entry layout is checked, only the count in the heading.
    for (std::size_t iid = 1; iid <= c.entries; ++iid) {
      const std::string n = std::to_string(iid);
      EXPECT_THAT(result.out,
                  HasSubstr("  [opened] !" + n + " MR " + n + "\n    g/p!" + n +
                            "\n    created 2024-03-04 · merged —\n    u/" + n + "\n"));
    }
    // The failure case checks its warning as a substring without a trailing newline, because more
    // text may follow it.
    if (c.warning.empty()) {
      EXPECT_THAT(result.out, ::testing::Not(HasSubstr("Warnings")));
    } else {
      EXPECT_THAT(result.out,
                  HasSubstr("Warnings (partial data — some queries failed):\n" + c.warning));
    }
    // Paging reuses one connection even across the failed page.
    EXPECT_EQ(server.connection_count(), 1U);
  }
}

// A failed user lookup ends the run before any listing request, so exactly one request is seen and
// stdout stays empty. A missing user or a missing id exits with 2. A refused token, a redirect or
// an error object in place of a list exits with 1.
TEST(GitLabEndToEnd, PersonLookupFailuresEndTheRun) {
  const struct {
    const char* what;
    Reply users;
    int exit_code;
    std::string err_start;
  } cases[] = {
      {"no such user", Reply{200, "[]"}, 2, "error: no GitLab user named 'alice' on "},
      {"token refused",
       Reply{401, R"({"message":"401 Unauthorized"})"},
       1,
       "error: GitLab refused the token from the --token option (HTTP 401"},
      {"users request redirected",
       Reply{302, "", "text/html", {{"Location", "http://127.0.0.1:1/elsewhere"}}},
       1,
       "error: failed to fetch activity: "},
      {"user without id",
       Reply{200, R"([{"username":"Alice"}])"},
       2,
       "error: GitLab returned no id for user 'alice'\n"},
      {"user list that is an error object",
       Reply{200, R"({"message":"oops"})"},
       1,
       "error: failed to fetch activity: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MockServer server;
    server.on("GET", "/api/v4/users", c.users);

    const RunResult result = run_alice(server);

    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith(c.err_start));
    EXPECT_EQ(server.requests().size(), 1U);
  }

  // A name containing an apostrophe is quoted with double quotes instead of single ones. Trailing
  // slashes are dropped from the address shown in the message, so url + "///" prints as url.
  MockServer server;
  server.on("GET", "/api/v4/users", Reply{200, "[]"});
  const RunResult result =
      run_plovrin({"gitlab", "o'neil", "--url", server.url() + "///", "--token", "t"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "error: no GitLab user named \"o'neil\" on " + server.url() + "\n");
}

// An address without a scheme is rejected with exit 2 before any request. The error must not echo
// the token value.
TEST(GitLabEndToEnd, AddressWithoutSchemeSendsNothing) {
  MockServer server;
  serve_quiet_user(server);
  const std::string bare = "127.0.0.1:" + std::to_string(server.port());

  const RunResult result = run_plovrin({"gitlab", "alice", "--url", bare, "--token", "secret"});

  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err,
              HasSubstr("error: --url must be an http:// or https:// address, not '" + bare + "'"));
  // Checks that the token given on the command line does not leak into stderr.
  EXPECT_THAT(result.err, ::testing::Not(HasSubstr("secret")));
  EXPECT_TRUE(server.requests().empty());
}

// Failed queries do not end the run: exit is 0, each section shows "(none)", and one warning per
// query follows the no-token line in query order. These are MRs authored, events, reported issues
// and assigned issues.
TEST(GitLabEndToEnd, FailedQueriesBecomeWarningsAfterTheTokenLine) {
  MockServer server;
  serve_quiet_user(server);
  server.on("GET", "/api/v4/merge_requests", Reply{500, "{}"});
  server.on("GET",
            "/api/v4/users/7/events",
            Reply{429,
                  sample("error_429_throttled.from-source.txt"),
                  "text/plain",
                  // Longer than the account may take: not waited for.
                  {{"Retry-After", "3600"}}});
  // The reported-issues query (with author_id) gets an HTML body, which fails JSON parsing. The
  // assigned-issues query gets a 403 with an empty Retry-After.
  server.on("GET", "/api/v4/issues", [](const RecordedRequest& request) {
    if (request.param("author_id")) {
      return Reply{200, "<html>maintenance</html>", "text/html"};
    }
    return Reply{403, R"({"message":"403 Forbidden"})", "application/json", {{"Retry-After", ""}}};
  });

  // Empty extra arguments leave out the token that run_alice supplies in the other tests, which
  // puts the no-token warning first.
  const RunResult result = run_alice(server, {});

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  const std::string header = "Warnings (partial data — some queries failed):\n";
  const auto at = result.out.find(header);
  ASSERT_NE(at, std::string::npos);
  const std::string warnings = result.out.substr(at + header.size());
  // The parse error is followed by the parser's own message, so only its prefix is checked here,
  // and the last line is checked separately.
  EXPECT_THAT(warnings,
              StartsWith("  no GitLab token found (set 127_TOKEN or GITLAB_TOKEN); "
                         "unauthenticated access is heavily rate-limited\n"
                         "  MRs authored: HTTP 500\n"
                         "  events: HTTP 429 (rate limited)\n"
                         "  issues (reported): JSONDecodeError: "));
  EXPECT_THAT(warnings, ::testing::EndsWith("\n  issues (assigned): HTTP 403\n"));
  for (const char* empty : {"Merge requests authored (0)\n  (none)\n",
                            "Merge requests approved (0)\n  (none)\n",
                            "Issues (0)\n  (none)\n",
                            "Commits pushed (0)\n  (none)\n"}) {
    EXPECT_THAT(result.out, HasSubstr(empty));
  }
}

// List elements that are not objects are skipped and counted per query. The wording switches
// between "an element" and "2 elements". The events listing drops both a string and null.
TEST(GitLabEndToEnd, ListingElementsThatAreNoObjectsAreSkippedWithAWarning) {
  MockServer server;
  serve_quiet_user(server);
  server.on("GET", "/api/v4/merge_requests", Reply{200, "[" + merge_request(4) + ", 17]"});
  server.on("GET", "/api/v4/users/7/events", Reply{200, R"(["pushed", null])"});
  server.on("GET", "/api/v4/issues", [](const RecordedRequest& request) {
    return request.param("author_id") ? Reply{200, R"([[], {"title": "Kept", "web_url": "i/1"}])"}
                                      : Reply{200, "[]"};
  });

  const RunResult result = run_alice(server);

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_THAT(result.out, HasSubstr("Merge requests authored (1)\n  [opened] !4 MR 4\n"));
  // The kept issue has no references, so the empty reference leaves three spaces before "Kept".
  EXPECT_THAT(result.out, HasSubstr("Issues (1)\n   Kept\n"));
  EXPECT_THAT(
      result.out,
      ::testing::EndsWith("Warnings (partial data — some queries failed):\n"
                          "  MRs authored: skipped an element that is not an object\n"
                          "  events: skipped 2 elements that are not objects\n"
                          "  issues (reported): skipped an element that is not an object\n"));
}

TEST(GitLabEndToEnd, HostileTextsReachTheTerminalCleanedOnTheirOwnLines) {
  // With in_json set, the text goes into the merge request title and reference. In every run it is
  // also placed in the issues body, which is not JSON and reaches the warning through the parser's
  // message.
  const auto run_with = [](const std::string& text, bool in_json) {
    MockServer server;
    serve_quiet_user(server);
    json merge = json::parse(merge_request(4));
    merge["title"] = in_json ? text : "plain";
    merge["references"]["full"] = in_json ? text : "plain";
    server.on("GET", "/api/v4/merge_requests", Reply{200, json::array({merge}).dump()});
    // A body that is no JSON is quoted in the parser's message.
    server.on("GET", "/api/v4/issues", Reply{200, "<p>" + text, "text/html"});
    return run_alice(server);
  };
  // Baseline run with ordinary text, which expect_clean_runs is given along with the runner.
  const RunResult plain = run_with("plain", true);
  expect_clean_runs(run_with, plain);
}

// Token precedence: a non-empty --token comes first, then the non-empty variable named by
// --token-env, then 127_TOKEN, then GITLAB_TOKEN. Empty values are passed over. The no-token
// warning appears exactly when no header is sent.
TEST(GitLabEndToEnd, TokenComesFromTheOptionOrTheEnvironment) {
  using Env = std::map<std::string, std::string>;
  const struct {
    const char* what;
    std::vector<std::string> args;
    Env env;
    std::optional<std::string> sent;
  } cases[] = {
      {"option", {"--token", "opt"}, {{"GITLAB_TOKEN", "g"}, {"GITLAB_HOST", "127.0.0.1"}}, "opt"},
      {"empty option falls back",
       {"--token", ""},
       {{"GITLAB_TOKEN", "g"}, {"GITLAB_HOST", "127.0.0.1"}},
       "g"},
      {"named variable first",
       {"--token-env", "MY_TOKEN"},
       {{"MY_TOKEN", "m"}, {"127_TOKEN", "n"}, {"GITLAB_TOKEN", "g"}, {"GITLAB_HOST", "127.0.0.1"}},
       "m"},
      {"empty named variable passed over",
       {"--token-env", "MY_TOKEN"},
       {{"MY_TOKEN", ""}, {"GITLAB_TOKEN", "g"}, {"GITLAB_HOST", "127.0.0.1"}},
       "g"},
      {"derived name before GITLAB_TOKEN",
       {},
       {{"127_TOKEN", "n"}, {"GITLAB_TOKEN", "g"}, {"GITLAB_HOST", "127.0.0.1"}},
       "n"},
      {"GITLAB_TOKEN for the host GITLAB_HOST names",
       {},
       {{"GITLAB_TOKEN", "g"}, {"GITLAB_HOST", "127.0.0.1"}},
       "g"},
      {"none", {"--token-env", "MY_TOKEN"}, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MockServer server;
    serve_quiet_user(server);

    const RunResult result = run_alice(server, c.args, c.env);

    EXPECT_EQ(result.exit_code, 0);
    const auto requests = server.requests();
    // With all listings empty, no project is looked up: one user request, one MR request, one
    // events request and two issue requests.
    ASSERT_EQ(requests.size(), 5U);
    for (const auto& request : requests) {
      EXPECT_EQ(request.header("PRIVATE-TOKEN"), c.sent);
    }
    EXPECT_EQ(result.out.find("no GitLab token found") != std::string::npos, !c.sent);
  }
}

// A token containing a line break cannot go into a header. The run exits with 1 before any
// request, and the message names the token without echoing its value.
TEST(GitLabEndToEnd, TokenThatCannotBeSentStopsBeforeAnyRequest) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
  } cases[] = {
      {"option", {"--token", "sec\nret"}, {}},
      {"environment", {}, {{"GITLAB_TOKEN", "sec\rret"}, {"GITLAB_HOST", "127.0.0.1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MockServer server;
    serve_quiet_user(server);

    const RunResult result = run_alice(server, c.args, c.env);

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("error: "));
    EXPECT_THAT(result.err, HasSubstr("token"));
    // "sec" is the start of both token values, so its absence shows that no part of the token was
    // printed.
    EXPECT_THAT(result.err, ::testing::Not(HasSubstr("sec")));
    EXPECT_TRUE(server.requests().empty());
  }
}

TEST(GitLabEndToEnd, ChosenSectionsAloneAreReportedAndQueried) {
  // The paths asked for, the user's lookup left out.
  const auto asked = [](const MockServer& server) {
    std::vector<std::string> paths;
    for (const RecordedRequest& request : server.requests()) {
      if (request.path != "/api/v4/users") {
        paths.push_back(request.path + (request.path == "/api/v4/issues"
                                            ? " " + request.query[1].first
                                            : std::string()));
      }
    }
    return paths;
  };
  // Every run uses the captured window and a token; only the extra section options differ.
  const auto run = [](const MockServer& server, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"gitlab",
                                     "John_Smith",
                                     "--url",
                                     server.url(),
                                     "--token",
                                     "t",
                                     "--since",
                                     WINDOW_SINCE,
                                     "--until",
                                     WINDOW_UNTIL};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_plovrin(args);
  };
  const std::string events = "/api/v4/users/1/events";
  const std::string project = "/api/v4/projects/1877";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> titles;
    std::vector<std::string> requests;
  } cases[] = {
      {{"--sections", "authored"}, {"Merge requests authored"}, {"/api/v4/merge_requests"}},
      // The event listing feeds both sections; the project is looked up for
      // the approval and the pushes alike.
      {{"--sections", "approved"}, {"Merge requests approved"}, {events, project}},
      {{"--sections", "commits"}, {"Commits pushed"}, {events, project}},
      {{"--sections", "issues"},
       {"Issues"},
       {"/api/v4/issues author_id", "/api/v4/issues assignee_id"}},
      {{"--sections", "commits,authored"},
       {"Merge requests authored", "Commits pushed"},
       {"/api/v4/merge_requests", events, project}},
  };
  MockServer full_server;
  serve_captured_week(full_server, "");
  // The full report is the reference: each chosen run must equal only_sections cut from it, so
  // selecting sections changes no entry text.
  const RunResult full = run(full_server, {});
  // The stderr text is streamed so that a failing baseline shows its error.
  ASSERT_EQ(full.exit_code, 0) << full.err;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    MockServer server;
    serve_captured_week(server, "");
    const RunResult chosen = run(server, c.args);
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    EXPECT_EQ(chosen.out, only_sections(full.out, c.titles));
    EXPECT_EQ(asked(server), c.requests);
  }
}

} // namespace
} // namespace plovrin::testing
