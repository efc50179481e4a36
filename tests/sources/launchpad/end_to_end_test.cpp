/*
 * Runs the report binary end to end against a LaunchpadMock that serves a sample week for jdoe,
 * and checks what it prints and what the service is asked. The fixture fills the mock in SetUp.
 * Tests then override single operations or paths on it before run() starts the binary, to provoke
 * failed queries, foreign links, unreadable items or hostile text. Assertions cover the exact text
 * report, its JSON and Markdown forms, the order and arguments of every query, the anonymous
 * Authorization header, the warning lines, and section selection with --sections.
 */
#include <support/format_checks.hpp>
#include <support/hostile_text.hpp>
#include <support/run_binary.hpp>
#include <support/section_blocks.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "mock.hpp"
#include "sample_week.hpp"

namespace plovrin::testing {
namespace {

using nlohmann::json;

// Every merge-proposal status. The first page of both getMergeProposals and getRequestedReviews
// must carry this whole list, in this order.
const std::vector<std::string> MP_STATUSES{"Work in progress",
                                           "Needs review",
                                           "Approved",
                                           "Rejected",
                                           "Merged",
                                           "Code failed to merge",
                                           "Queued",
                                           "Superseded"};
// Every bug-task status, sent whole and in this order with each of the three searchTasks queries.
const std::vector<std::string> BUG_TASK_STATUSES{"New",
                                                 "Incomplete",
                                                 "Opinion",
                                                 "Invalid",
                                                 "Won't Fix",
                                                 "Expired",
                                                 "Confirmed",
                                                 "Triaged",
                                                 "In Progress",
                                                 "Deferred",
                                                 "Fix Committed",
                                                 "Fix Released",
                                                 "Does Not Exist"};

// Every test starts from the sample week served by serve_jdoe_week, and run() hands the user and
// any extra arguments to run_week.
class LaunchpadReport : public ::testing::Test {
protected:
  void SetUp() override { serve_jdoe_week(lp); }

  RunResult run(const std::string& user = "jdoe",
                const std::vector<std::string>& extra = {}) const {
    return run_week(lp, extra, user);
  }

  LaunchpadMock lp;
};

TEST_F(LaunchpadReport, FullReport) {
  const RunResult result = run();

  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  // Missing values print as —, an unrecognised status as [unknown], a missing title as (untitled),
  // and an empty commit message as (no commit message). A bug found by several searches lists its
  // roles joined by /, as #101 does with assigned/reported.
  EXPECT_EQ(result.out,
            "Activity report — launchpad / ~jdoe\n"
            "Period: 2024-03-03 .. 2024-03-10 (UTC, inclusive)\n"
            "\n"
            "Merge proposals authored (2)\n"
            "  [Merged] Fix the build\n"
            "    created 2024-03-05 · merged 2024-03-06\n"
            "    https://code.launchpad.net/~jdoe/hello/+git/hello/+merge/1\n"
            "  [Needs review] (no commit message)\n"
            "    created — · merged —\n"
            "    https://code.launchpad.net/~jdoe/hello/+git/hello/+merge/3\n"
            "\n"
            "New review requests received (2)\n"
            "  [Approved] Add tests\n"
            "    requested 2024-03-05\n"
            "    https://code.launchpad.net/~jdoe/hello/+git/hello/+merge/11\n"
            "  [unknown] Tidy\n"
            "    requested 2024-03-03\n"
            "    https://code.launchpad.net/~jdoe/hello/+git/hello/+merge/14\n"
            "\n"
            "Reviews performed (2)\n"
            "  [Approved] Add tests\n"
            "    reviewed 2024-03-07\n"
            "    https://code.launchpad.net/~jdoe/hello/+git/hello/+merge/11\n"
            "  [Rejected] Drop the cache\n"
            "    reviewed 2024-03-07\n"
            "    https://code.launchpad.net/~jdoe/hello/+git/hello/+merge/12\n"
            "\n"
            "Repositories modified (2)\n"
            "  lp:~jdoe/hello\n"
            "    default branch refs/heads/main · last modified 2024-03-06\n"
            "    https://code.launchpad.net/~jdoe/hello/+git/hello\n"
            "  scratch\n"
            "    default branch — · last modified —\n"
            "    https://code.launchpad.net/~jdoe/+git/scratch\n"
            "\n"
            "Bugs (3)\n"
            "  [#101] hello crashes on empty input\n"
            "    assigned/reported · created 2024-03-05 · updated 2024-03-07\n"
            "    https://bugs.launchpad.net/bugs/101\n"
            "  [#7] (untitled)\n"
            "    commented · created — · updated 2024-03-08\n"
            "    https://bugs.launchpad.net/\n"
            "  [#9] Second\n"
            "    assigned · created 2024-03-09 · updated 2024-03-09\n"
            "    https://bugs.launchpad.net/\n"
            "\n"
            "Note: commit-level history is not exposed by the Launchpad REST API; read the "
            "branch directly (bzr/git) for per-commit activity.\n");
}

TEST_F(LaunchpadReport, FullReportAsJsonAndMarkdown) {
  // The period is given here as the half-open bounds 2024-03-03 and 2024-03-11, which match the
  // inclusive 03 .. 10 printed by the text report.
  const json document = expect_formats_of(
      [this](const std::vector<std::string>& format) { return run("jdoe", format); },
      "2024-03-03T00:00:00Z",
      "2024-03-11T00:00:00Z");

  // Every section holds items of a single kind.
  EXPECT_EQ(section_kinds(document),
            (std::map<std::string, std::set<std::string>>{
                {"Merge proposals authored", {"merge-proposal"}},
                {"New review requests received", {"review-request"}},
                {"Reviews performed", {"review"}},
                {"Repositories modified", {"git-repository"}},
                {"Bugs", {"bug"}}}));
  EXPECT_TRUE(document["reports"][0].contains("note"));
}

TEST_F(LaunchpadReport, RequestsTheServiceSees) {
  // One request at a time: they arrive in the order they are made, over one connection.
  ASSERT_EQ(run("jdoe", {"--max-requests", "1"}).exit_code, 0);
  const auto requests = lp.server.requests();
  ASSERT_FALSE(requests.empty());
  // The person lookup is the very first request, before any query.
  EXPECT_EQ(requests[0].target, "/devel/~jdoe");
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "GET");
  }

  // The first page of every query, in order, with its arguments.
  const std::string person = "\"" + lp.api("~jdoe") + "\"";
  const json mp_statuses = MP_STATUSES;
  const json bug_statuses = BUG_TASK_STATUSES;
  struct Query {
    std::string path;
    std::vector<std::pair<std::string, json>> arguments;
  };
  // Review requests carry no date bounds, and repositories are bounded only by
  // modified_since_date. Reported bugs are bounded by creation dates, while commented and assigned
  // bugs are bounded by modified_since.
  const std::vector<Query> expected{
      {"/devel/~jdoe",
       {{"ws.op", "getMergeProposals"},
        {"created_since", "2024-03-03T00:00:00+00:00"},
        {"created_before", "2024-03-11T00:00:00+00:00"},
        {"status", mp_statuses}}},
      {"/devel/~jdoe", {{"ws.op", "getRequestedReviews"}, {"status", mp_statuses}}},
      {"/devel/+git",
       {{"ws.op", "getRepositories"},
        {"target", lp.api("~jdoe")},
        {"modified_since_date", "2024-03-03T00:00:00+00:00"}}},
      {"/devel/~jdoe",
       {{"ws.op", "searchTasks"},
        {"bug_reporter", lp.api("~jdoe")},
        {"created_since", "2024-03-03T00:00:00+00:00"},
        {"created_before", "2024-03-11T00:00:00+00:00"},
        {"status", bug_statuses}}},
      {"/devel/~jdoe",
       {{"ws.op", "searchTasks"},
        {"bug_commenter", lp.api("~jdoe")},
        {"modified_since", "2024-03-03T00:00:00+00:00"},
        {"status", bug_statuses}}},
      {"/devel/~jdoe",
       {{"ws.op", "searchTasks"},
        {"assignee", lp.api("~jdoe")},
        {"modified_since", "2024-03-03T00:00:00+00:00"},
        {"status", bug_statuses}}},
  };
  std::vector<RecordedRequest> first_pages;
  std::copy_if(requests.begin(),
               requests.end(),
               std::back_inserter(first_pages),
               [](const RecordedRequest& request) { return request.param("ws.size"); });
  ASSERT_EQ(first_pages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].arguments.front().second.dump());
    const RecordedRequest& sent = first_pages[i];
    EXPECT_EQ(sent.path, expected[i].path);
    // The query has one more parameter than the arguments, because ws.size is appended after them.
    ASSERT_EQ(sent.query.size(), expected[i].arguments.size() + 1);
    for (std::size_t k = 0; k < expected[i].arguments.size(); ++k) {
      const auto& [name, value] = expected[i].arguments[k];
      EXPECT_EQ(sent.query[k].first, name);
      // Every argument but the operation name travels as JSON.
      EXPECT_EQ(k == 0 ? json(sent.query[k].second) : json::parse(sent.query[k].second), value);
    }
    EXPECT_EQ(sent.query.back(), (std::pair<std::string, std::string>{"ws.size", "300"}));
  }

  // Later pages are fetched by their links exactly; each bug once.
  const auto count = [&](const std::string& path, const std::string& tail) {
    return std::count_if(requests.begin(), requests.end(), [&](const RecordedRequest& request) {
      return request.path == path && request.target.ends_with(tail);
    });
  };
  const std::string second = "&memo=1&ws.start=1";
  EXPECT_EQ(count("/devel/~jdoe", second), 2); // proposals and assigned bug tasks
  EXPECT_EQ(count("/devel/~jdoe", "&memo=2&ws.start=2"), 1);
  EXPECT_EQ(count("/devel/+git", second), 1);
  for (const std::string bug : {"101", "102", "7", "9"}) {
    SCOPED_TRACE(bug);
    EXPECT_EQ(count("/devel/bugs/" + bug, bug), 1);
  }
  // One person lookup, six first pages, four later pages (two second pages and one third on ~jdoe,
  // plus one on +git), and four single bugs.
  EXPECT_EQ(requests.size(), 1u + 6u + 4u + 4u);
  // One client for the run: its connection carries every request.
  EXPECT_EQ(lp.server.connection_count(), 1u);
}

TEST_F(LaunchpadReport, AnonymousRequestsCarryTheApplicationNameOnly) {
  ASSERT_EQ(run().exit_code, 0);
  for (const auto& request : lp.server.requests()) {
    SCOPED_TRACE(request.target);
    const std::string header = request.header("Authorization").value_or("");
    // The nonce varies from request to request, so only the fixed start up to the nonce and the
    // fixed tail are compared.
    EXPECT_TRUE(header.starts_with("OAuth realm=\"OAuth\", oauth_nonce=\"")) << header;
    // The loopback server percent-decodes header values: "&" arrived as "%26".
    EXPECT_TRUE(header.ends_with("oauth_signature_method=\"PLAINTEXT\", "
                                 "oauth_consumer_key=\"plovrin\", oauth_token=\"\", "
                                 "oauth_signature=\"&\""))
        << header;
    EXPECT_EQ(request.header("Accept"), "application/json");
  }
}

TEST_F(LaunchpadReport, UnknownPersonEndsTheRunBeforeAnyQuery) {
  const RunResult result = run("o'neil");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "error: no Launchpad user named \"o'neil\"\n");
  const auto requests = lp.server.requests();
  ASSERT_EQ(requests.size(), 1u);
  // The apostrophe is percent-encoded in the path, and no query follows the failed lookup.
  EXPECT_EQ(requests[0].target, "/devel/~o%27neil");
}

TEST_F(LaunchpadReport, FailedQueriesBecomeWarnings) {
  // Each query fails a different way: a 503 and a 500 with OOPS ids in differently cased headers,
  // a 400 on repositories, non-JSON for reported bugs, and a next link to another host for
  // commented bugs.
  lp.on_operation("getMergeProposals", Handler([](const RecordedRequest&) {
                    return Reply{.status = 503,
                                 .body = "Unavailable",
                                 .content_type = "text/plain",
                                 .headers = {{"X-Lazr-OopsId", "OOPS-5bd1e2"}}};
                  }));
  lp.on_operation("getRequestedReviews", Handler([](const RecordedRequest&) {
                    return Reply{.status = 500,
                                 .body = "OperationalError",
                                 .content_type = "text/plain",
                                 .headers = {{"x-lazr-oopsid", "1A2B3C"}}};
                  }));
  lp.server.on("GET",
               "/devel/+git",
               Reply{.status = 400,
                     .body = "modified_since_date: Value doesn't look like a date.",
                     .content_type = "text/plain"});
  lp.on_operation(
      "searchTasks", Handler([this](const RecordedRequest& request) {
        // bug_role tells the three searchTasks queries apart, so each role can be answered
        // differently.
        const std::string role = bug_role(request);
        if (role == "reported") {
          return Reply{.body = "<html>maintenance</html>"};
        }
        if (role == "commented") {
          return Reply{.body = json{{"start", 0},
                                    {"entries", json::array()},
                                    {"next_collection_link",
                                     "http://127.0.0.2:" + std::to_string(lp.server.port()) +
                                         "/devel/~jdoe?ws.start=75"}}
                                   .dump()};
        }
        return Reply{
            .body = json{{"start", 0}, {"entries", json::array({{{"bug_link", lp.api("bugs/9")}}})}}
                        .dump()};
      }));

  const RunResult result = run();

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  const std::string root = lp.root();
  // An id already starting with OOPS- prints as given, and any other is prefixed, so 1A2B3C
  // becomes OOPS-1A2B3C. The lower-case header name is found just the same.
  const std::string warnings =
      "Warnings (partial data — some queries failed):\n"
      "  merge proposals: HTTPStatusError: HTTP 503 Service Unavailable OOPS-5bd1e2\n"
      "  review requests: HTTPStatusError: HTTP 500 Internal Server Error OOPS-1A2B3C\n"
      "  git repositories: HTTPStatusError: HTTP 400 Bad Request\n"
      "  bugs (reported): JSONDecodeError: ";
  // Only the start of the warnings is compared exactly, because the wording of the decode error
  // follows the last line here.
  const auto at = result.out.find("Warnings");
  ASSERT_NE(at, std::string::npos) << result.out;
  EXPECT_EQ(result.out.substr(at, warnings.size()), warnings);
  EXPECT_NE(result.out.find("\n  bugs (commented): ForeignLink: refusing to follow a link away "
                            "from " +
                            root + ": http://127.0.0.2:"),
            std::string::npos)
      << result.out;
  // A failed query still prints its section, empty, as (none). Reviews performed is empty too
  // because it comes from the failed getRequestedReviews query.
  for (const std::string empty : {"Merge proposals authored (0)\n  (none)",
                                  "New review requests received (0)\n  (none)",
                                  "Reviews performed (0)\n  (none)",
                                  "Repositories modified (0)\n  (none)"}) {
    EXPECT_NE(result.out.find(empty), std::string::npos) << empty;
  }
  // Only the assigned search succeeded, so bug 9 is the only bug reported.
  EXPECT_NE(result.out.find("Bugs (1)\n  [#9] Second\n    assigned · "), std::string::npos);
  EXPECT_TRUE(result.out.ends_with("per-commit activity.\n"));
}

// Each run of this fixture serves one text: the title of bug 9, the OOPS id
// of a failed query and a refused next link.
class LaunchpadHostileText : public LaunchpadReport {
protected:
  // When in_json is false, the text is kept out of the bug title, its web link and the refused
  // link, which all use "plain" instead. The OOPS header carries the text in every run.
  RunResult run_with(const std::string& text, bool in_json) {
    const std::string title = in_json ? text : "plain";
    lp.server.on("GET",
                 "/devel/bugs/9",
                 Reply{.body = json{{"id", 9},
                                    {"title", title},
                                    {"web_link", "https://bugs.launchpad.net/bugs/" + title},
                                    {"date_last_updated", "2024-03-09T12:00:00Z"}}
                                   .dump()});
    lp.on_operation("getRequestedReviews", Handler([text](const RecordedRequest&) {
                      return Reply{.status = 500,
                                   .body = "OperationalError",
                                   .content_type = "text/plain",
                                   .headers = {{"X-Lazr-OopsId", text}}};
                    }));
    const std::string elsewhere =
        "http://127.0.0.2:" + std::to_string(lp.server.port()) + "/" + title;
    lp.on_operation(
        "searchTasks", Handler([this, elsewhere](const RecordedRequest& request) {
          // The commented search returns a next link to another host that ends in the title, so
          // the text also reaches the refusal warning.
          if (bug_role(request) == "commented") {
            return Reply{.body = json{{"start", 0},
                                      {"entries", json::array()},
                                      {"next_collection_link", elsewhere}}
                                     .dump()};
          }
          return Reply{
              .body = json{{"start", 0}, {"entries", {{{"bug_link", lp.api("bugs/9")}}}}}.dump()};
        }));
    return run();
  }
};

TEST_F(LaunchpadHostileText, ReachesTheTerminalCleanedOnItsOwnLines) {
  // The plain run is the baseline: its OOPS-plain line shows the prefix rule applied to ordinary
  // text before hostile texts are tried against it.
  const RunResult plain = run_with("plain", true);
  ASSERT_NE(plain.out.find("review requests: HTTPStatusError: HTTP 500 Internal Server Error "
                           "OOPS-plain\n"),
            std::string::npos)
      << plain.out;
  expect_clean_runs(
      [this](const std::string& text, bool fits_json) { return run_with(text, fits_json); }, plain);
}

TEST_F(LaunchpadReport, UnreadableItemsAreLeftOutAndNamedInOneWarningEach) {
  const std::string elsewhere = "http://127.0.0.2:" + std::to_string(lp.server.port());
  lp.server.on("GET",
               "/devel/bugs/7",
               Reply{.status = 503, .body = "Unavailable", .content_type = "text/plain"});
  lp.server.on("GET",
               "/devel/broken",
               Reply{.status = 503, .body = "Unavailable", .content_type = "text/plain"});
  const auto task = [this](const std::string& link) {
    return json{{"bug_link", link}, {"status", "New"}};
  };
  // Reported finds a task with an empty link and bug 101. Commented finds bug 7, which answers
  // 503. Assigned finds bug 9 twice, once through the foreign host and once on the root.
  std::map<std::string, std::vector<json>> tasks{
      {"reported", {json::array({task(""), task(lp.api("bugs/101"))})}},
      {"commented", {json::array({task(lp.api("bugs/7"))})}},
      {"assigned", {json::array({task(elsewhere + "/devel/bugs/9"), task(lp.api("bugs/9"))})}},
  };
  lp.on_operation("searchTasks", [this, tasks](const RecordedRequest& request) {
    // Each role is served its own pages through lp.paged.
    return lp.paged("/devel/~jdoe", tasks.at(bug_role(request)))(request);
  });
  // Proposal 4's web_link_link points at the foreign host, so only it is dropped with a warning,
  // while proposal 5 is kept.
  lp.on_operation(
      "getMergeProposals",
      lp.paged("/devel/~jdoe",
               {json::array({{{"self_link", lp.api("~jdoe/+merge/4")},
                              {"web_link_link", elsewhere + "/devel/~jdoe/+merge/4"}},
                             proposal("5",
                                      {{"queue_status", "Merged"},
                                       {"commit_message", "Kept"},
                                       {"date_created", "2024-03-05T10:00:00+00:00"}})})}));
  // The broken repository's web_link_link answers 503, while scratch gives its web_link directly
  // and is kept.
  lp.server.on(
      "GET",
      "/devel/+git",
      lp.paged("/devel/+git",
               {json::array({{{"self_link", lp.api("~jdoe/+git/broken")},
                              {"web_link_link", lp.api("broken")}},
                             {{"web_link", CODE + "+git/scratch"}, {"name", "scratch"}}})}));

  const RunResult result = run();

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  const std::string root = lp.root();
  const std::string refused = "ForeignLink: refusing to follow a link away from " + root + ": ";
  // Each unreadable item gets one warning naming its section and its own link. The empty bug link
  // prints as "bug link : " followed by a refusal that names nothing after the root.
  const std::string warnings = "Warnings (partial data — some queries failed):\n"
                               "  merge proposals: merge proposal " +
                               lp.api("~jdoe/+merge/4") + ": " + refused + elsewhere +
                               "/devel/~jdoe/+merge/4\n"
                               "  git repositories: git repository " +
                               lp.api("~jdoe/+git/broken") +
                               ": HTTPStatusError: HTTP 503 Service Unavailable\n"
                               "  bugs (reported): bug link : " +
                               refused +
                               "\n"
                               "  bugs (commented): bug link " +
                               lp.api("bugs/7") +
                               ": HTTPStatusError: HTTP 503 Service Unavailable\n"
                               "  bugs (assigned): bug link " +
                               elsewhere + "/devel/bugs/9: " + refused + elsewhere +
                               "/devel/bugs/9\n";
  const auto at = result.out.find("Warnings");
  ASSERT_NE(at, std::string::npos) << result.out;
  EXPECT_EQ(result.out.substr(at, warnings.size()), warnings);
  // The items that could be read are still reported. #9 appears once, found through its link on
  // the root.
  for (const std::string kept : {"Merge proposals authored (1)\n  [Merged] Kept\n",
                                 "Repositories modified (1)\n  scratch\n",
                                 "Bugs (2)\n  [#101] hello crashes on empty input\n    reported · ",
                                 "  [#9] Second\n    assigned · "}) {
    EXPECT_NE(result.out.find(kept), std::string::npos) << kept << "\n" << result.out;
  }
  EXPECT_TRUE(result.out.ends_with("per-commit activity.\n"));
}

TEST_F(LaunchpadReport, ChosenSectionsAloneAreReportedAndQueried) {
  // The first page of each query, by operation (and role for bug tasks),
  // and the reads of single bugs.
  const auto asked = [](const LaunchpadMock& mock) {
    std::vector<std::string> queries;
    for (const RecordedRequest& request : mock.server.requests()) {
      if (request.param("ws.size")) {
        const std::string op = request.param("ws.op").value_or("");
        queries.push_back(op == "searchTasks" ? op + " " + request.query[1].first : op);
      } else if (request.path.starts_with("/devel/bugs/")) {
        queries.push_back("bug");
      }
    }
    return queries;
  };
  const RunResult full = run();
  ASSERT_EQ(full.exit_code, 0) << full.err;
  // Each search of bug tasks, then the bugs it found read one by one.
  const std::vector<std::string> bug_queries{"searchTasks bug_reporter",
                                             "bug",
                                             "bug",
                                             "searchTasks bug_commenter",
                                             "bug",
                                             "searchTasks assignee",
                                             "bug"};
  const struct {
    std::string typed;
    std::vector<std::string> titles;
    std::vector<std::string> requests;
  } cases[] = {
      {"authored", {"Merge proposals authored"}, {"getMergeProposals"}},
      // One query feeds both review sections.
      {"requested", {"New review requests received"}, {"getRequestedReviews"}},
      {"reviewed", {"Reviews performed"}, {"getRequestedReviews"}},
      {"repositories", {"Repositories modified"}, {"getRepositories"}},
      {"bugs", {"Bugs"}, bug_queries},
      {"bugs,authored",
       {"Merge proposals authored", "Bugs"},
       [&] {
         std::vector<std::string> both{"getMergeProposals"};
         both.insert(both.end(), bug_queries.begin(), bug_queries.end());
         return both;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LaunchpadMock mock;
    serve_jdoe_week(mock);
    // Each case uses a fresh mock, so its recorded requests hold only what that selection asked
    // for.
    const RunResult chosen = run_week(mock, {"--sections", c.typed});
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    // only_sections cuts the full report down to the chosen titles, so a selection must print
    // exactly those parts of the full run and nothing else.
    EXPECT_EQ(chosen.out, only_sections(full.out, c.titles));
    EXPECT_EQ(asked(mock), c.requests);
  }
}

} // namespace
} // namespace plovrin::testing
