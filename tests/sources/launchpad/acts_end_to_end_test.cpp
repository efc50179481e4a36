#include <support/format_checks.hpp>
#include <support/run_binary.hpp>
#include <support/section_blocks.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "mock.hpp"
#include "sample_week.hpp"

namespace plovrin::testing {
namespace {

using nlohmann::json;

const std::vector<std::string> DEFAULT_TITLES{"Merge proposals authored",
                                              "New review requests received",
                                              "Reviews performed",
                                              "Repositories modified",
                                              "Bugs"};

const std::string ACT_SECTIONS =
    "Bugs commented on (2)\n"
    "  [#7] (untitled)\n"
    "    2 comments · last 2024-03-07\n"
    "    https://bugs.launchpad.net/\n"
    "  [#20] Old crash\n"
    "    1 comment · last 2024-03-10\n"
    "    https://bugs.launchpad.net/bugs/20\n"
    "\n"
    "Bugs fixed (3)\n"
    "  [#101] hello crashes on empty input\n"
    "    fix released 2024-03-08 · Fix Released · High · hello (Ubuntu)\n"
    "    https://bugs.launchpad.net/ubuntu/+source/hello/+bug/101\n"
    "  [#101] hello crashes on empty input\n"
    "    fix committed 2024-03-04 · Fix Committed · Medium · hello\n"
    "    https://bugs.launchpad.net/hello/+bug/101\n"
    "  [#9] Second\n"
    "    fix committed 2024-03-05 · fix released 2024-03-09 · Fix Released · Undecided · hello "
    "(Ubuntu)\n"
    "    https://bugs.launchpad.net/ubuntu/+source/hello/+bug/9\n"
    "\n"
    "Merge proposals merged (2)\n"
    "  [Merged] Fix the build\n"
    "    created 2024-03-05 · merged 2024-03-06\n"
    "    https://code.launchpad.net/~jdoe/hello/+git/hello/+merge/1\n"
    "  [Merged] Old work\n"
    "    created 2024-02-01 · merged 2024-03-04\n"
    "    https://code.launchpad.net/~jdoe/hello/+git/hello/+merge/2\n"
    "\n"
    "PPA uploads (0)\n"
    "  (none)\n"
    "\n";

// Makes `operation` fail with `status` where `fails` says so, and answer as
// before otherwise.
std::function<void(LaunchpadMock&)>
failing(const std::string& operation,
        int status,
        const std::function<bool(const RecordedRequest&)>& fails) {
  return [=](LaunchpadMock& mock) {
    const Handler before = mock.operation(operation);
    mock.on_operation(operation, [=](const RecordedRequest& request) {
      return fails(request) ? failure(status) : before(request);
    });
  };
}

class LaunchpadActs : public ::testing::Test {
protected:
  void SetUp() override { serve_jdoe_acts(lp); }

  RunResult run(const std::vector<std::string>& extra = {}) const { return run_week(lp, extra); }

  // How often the service was asked for `path`.
  long asked(const std::string& path) const {
    const auto requests = lp.server.requests();
    return std::count_if(requests.begin(), requests.end(), [&](const RecordedRequest& request) {
      return request.path == path;
    });
  }

  // The first pages of the queries the new sections make, in order.
  std::vector<RecordedRequest> act_queries() const {
    std::vector<RecordedRequest> queries;
    for (const RecordedRequest& request : lp.server.requests()) {
      if (request.param("ws.size") && request.param("ws.op") &&
          (lists_every_status(request) || request.param("status") == "[\"Merged\"]")) {
        queries.push_back(request);
      }
    }
    return queries;
  }

  LaunchpadMock lp;
};

TEST_F(LaunchpadActs, AllSectionsAddTheActsAfterTheDefaultOnes) {
  const RunResult usual = run();
  ASSERT_EQ(usual.exit_code, 0) << usual.err;
  const RunResult all = run({"--sections", "all"});

  EXPECT_EQ(all.exit_code, 0);
  EXPECT_EQ(all.err, "");
  const auto note = usual.out.find("Note: ");
  ASSERT_NE(note, std::string::npos) << usual.out;
  EXPECT_EQ(all.out, usual.out.substr(0, note) + ACT_SECTIONS + usual.out.substr(note));
  EXPECT_EQ(only_sections(all.out, DEFAULT_TITLES), usual.out);
}

TEST_F(LaunchpadActs, EachActSectionAloneAsksOnlyItsQueries) {
  struct Case {
    std::string typed;
    std::vector<std::string> titles;
    std::vector<std::string> queries;
  };
  const std::vector<Case> cases{
      {"comments", {"Bugs commented on"}, {"searchTasks bug_commenter"}},
      {"fixed", {"Bugs fixed"}, {"searchTasks assignee"}},
      {"merged", {"Merge proposals merged"}, {"getMergeProposals"}},
      {"merged,comments",
       {"Bugs commented on", "Merge proposals merged"},
       {"searchTasks bug_commenter", "getMergeProposals"}},
  };
  const RunResult all = run({"--sections", "all"});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LaunchpadMock mock;
    serve_jdoe_acts(mock);
    const RunResult chosen = run_week(mock, {"--sections", c.typed});
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    EXPECT_EQ(chosen.out, only_sections(all.out, c.titles));
    std::vector<std::string> queries;
    for (const RecordedRequest& request : mock.server.requests()) {
      if (request.param("ws.size") && request.param("ws.op")) {
        const std::string op = *request.param("ws.op");
        queries.push_back(op == "searchTasks" ? op + " " + request.query[1].first : op);
      }
    }
    EXPECT_EQ(queries, c.queries);
  }
}

TEST_F(LaunchpadActs, QueriesListEveryStatusAndAskForMergedProposals) {
  ASSERT_EQ(run({"--sections", "all"}).exit_code, 0);

  const json person = lp.api("~jdoe");
  const json every_status{"New",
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
                          "Does Not Exist",
                          "Incomplete (with response)",
                          "Incomplete (without response)"};
  const std::vector<std::vector<std::pair<std::string, json>>> expected{
      {{"ws.op", "searchTasks"},
       {"bug_commenter", person},
       {"modified_since", "2024-03-03T00:00:00+00:00"},
       {"status", every_status}},
      {{"ws.op", "searchTasks"},
       {"assignee", person},
       {"modified_since", "2024-03-03T00:00:00+00:00"},
       {"status", every_status}},
      {{"ws.op", "getMergeProposals"}, {"status", json::array({"Merged"})}},
  };
  const auto queries = act_queries();
  ASSERT_EQ(queries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(queries[i].path, "/devel/~jdoe");
    ASSERT_EQ(queries[i].query.size(), expected[i].size() + 1);
    for (std::size_t k = 0; k < expected[i].size(); ++k) {
      EXPECT_EQ(queries[i].query[k].first, expected[i][k].first);
      const std::string& sent = queries[i].query[k].second;
      EXPECT_EQ(k == 0 ? json(sent) : json::parse(sent), expected[i][k].second);
    }
  }
}

TEST_F(LaunchpadActs, EachBugAndItsMessagesAreReadOnce) {
  struct Run {
    std::vector<std::string> extra;
    std::size_t requests;
  };
  const std::vector<Run> runs{
      // The person, six first pages and four later ones, four bugs.
      {{}, 15u},
      // Besides: two pages of comment searches, one of fixes, one of merged
      // proposals, the listing of PPAs (none); bugs 20 and 21; four pages of
      // messages.
      {{"--sections", "all"}, 26u},
      // The person, the three searches (one of two pages), bugs 7, 101, 20,
      // 21 and 9, four pages of messages.
      {{"--sections", "comments,fixed,merged"}, 14u},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.requests);
    LaunchpadMock mock;
    serve_jdoe_acts(mock);
    ASSERT_EQ(run_week(mock, r.extra).exit_code, 0);
    EXPECT_EQ(mock.server.requests().size(), r.requests);
  }

  ASSERT_EQ(run({"--sections", "all"}).exit_code, 0);
  const std::map<std::string, long> expected{
      {"/devel/bugs/7", 1},
      {"/devel/bugs/7/messages", 2}, // two pages
      {"/devel/bugs/101", 1},
      {"/devel/bugs/101/messages", 1},
      {"/devel/bugs/20", 1},
      {"/devel/bugs/20/messages", 1},
      // Its last message came before the week.
      {"/devel/bugs/21", 1},
      {"/devel/bugs/21/messages", 0},
      {"/devel/bugs/9", 1},
      // Fixed outside the week: not read for its title.
      {"/devel/bugs/22", 0},
  };
  for (const auto& [path, times] : expected) {
    EXPECT_EQ(asked(path), times) << path;
  }
}

TEST_F(LaunchpadActs, JsonAndMarkdownCarryTheActs) {
  const json document = expect_formats_of(
      [this](const std::vector<std::string>& format) {
        std::vector<std::string> extra{"--sections", "comments,fixed,merged"};
        extra.insert(extra.end(), format.begin(), format.end());
        return run(extra);
      },
      "2024-03-03T00:00:00Z",
      "2024-03-11T00:00:00Z");

  EXPECT_EQ(section_kinds(document),
            (std::map<std::string, std::set<std::string>>{{"Bugs commented on", {"comment"}},
                                                          {"Bugs fixed", {"fix"}},
                                                          {"Merge proposals merged", {"merge"}}}));
  const json& sections = document["reports"][0]["sections"];
  EXPECT_EQ(sections[0]["entries"][0]["comments"], 2);
  EXPECT_EQ(sections[0]["entries"][0]["date"], "2024-03-07T09:30:00.500000Z");
  EXPECT_EQ(sections[1]["entries"][2]["date"], "2024-03-09T00:00:00Z");
  EXPECT_EQ(sections[2]["entries"][1]["merged"], "2024-03-04T12:00:00Z");
}

TEST_F(LaunchpadActs, FailedReadsBecomeWarningsAndTheOtherSectionsStay) {
  struct Case {
    std::string name;
    std::function<void(LaunchpadMock&)> break_it;
    std::string warning;
    std::vector<std::string> kept;
  };
  const std::vector<Case> cases{
      {"messages of one bug",
       [](LaunchpadMock& mock) { mock.server.on("GET", "/devel/bugs/20/messages", failure(503)); },
       "bugs commented on: bug task {api}hello/+bug/20: HTTPStatusError: HTTP 503 Service "
       "Unavailable",
       {"Bugs commented on (1)\n  [#7] (untitled)\n",
        "Bugs fixed (3)\n",
        "Merge proposals merged (2)\n"}},
      {"a bug without messages",
       [](LaunchpadMock& mock) {
         mock.server.on("GET",
                        "/devel/bugs/20",
                        Reply{.body = json{{"id", 20}, {"title", "Old crash"}}.dump()});
       },
       "bugs commented on: bug task {api}hello/+bug/20: UnexpectedResponse: the Launchpad web "
       "service sent a bug without messages: {api}bugs/20",
       {"Bugs commented on (1)\n  [#7] (untitled)\n",
        "Bugs fixed (3)\n",
        "Merge proposals merged (2)\n"}},
      {"the search for comments",
       failing("searchTasks",
               500,
               [](const RecordedRequest& request) {
                 return lists_every_status(request) && request.param("bug_commenter");
               }),
       "bugs commented on: HTTPStatusError: HTTP 500 Internal Server Error",
       {"Bugs commented on (0)\n  (none)\n", "Bugs fixed (3)\n", "Merge proposals merged (2)\n"}},
      {"the search for fixes",
       failing("searchTasks",
               500,
               [](const RecordedRequest& request) {
                 return lists_every_status(request) && request.param("assignee");
               }),
       "bugs fixed: HTTPStatusError: HTTP 500 Internal Server Error",
       {"Bugs commented on (2)\n", "Bugs fixed (0)\n  (none)\n", "Merge proposals merged (2)\n"}},
      {"the merged proposals",
       failing("getMergeProposals",
               503,
               [](const RecordedRequest& request) {
                 return request.param("status") == "[\"Merged\"]";
               }),
       "merged proposals: HTTPStatusError: HTTP 503 Service Unavailable",
       {"Bugs commented on (2)\n", "Bugs fixed (3)\n", "Merge proposals merged (0)\n  (none)\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchpadMock mock;
    serve_jdoe_acts(mock);
    c.break_it(mock);
    const RunResult result = run_week(mock, {"--sections", "all"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    std::string warning = c.warning;
    for (auto at = warning.find("{api}"); at != std::string::npos; at = warning.find("{api}")) {
      warning.replace(at, 5, mock.api(""));
    }
    EXPECT_NE(
        result.out.find("Warnings (partial data — some queries failed):\n  " + warning + "\n"),
        std::string::npos)
        << result.out;
    for (const std::string& kept : c.kept) {
      EXPECT_NE(result.out.find(kept), std::string::npos) << kept << "\n" << result.out;
    }
    // The default sections are untouched by a failure of the others.
    EXPECT_NE(result.out.find("Bugs (3)\n  [#101] hello crashes on empty input\n"),
              std::string::npos);
    EXPECT_TRUE(result.out.ends_with("per-commit activity.\n"));
  }
}

} // namespace
} // namespace plovrin::testing
