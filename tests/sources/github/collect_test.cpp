#include <report/entry_text.hpp>
#include <sources/github/source.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "mock.hpp"

namespace plovrin::sources::github {
namespace {

using nlohmann::json;
using plovrin::testing::MockServer;
using plovrin::testing::RecordedRequest;
using plovrin::testing::Reply;
using namespace plovrin::testing::github;

const DateTime SINCE = make_datetime(2024, 5, 1);
const DateTime UNTIL = make_datetime(2024, 5, 8);

Findings collect_from(MockServer& server,
                      const std::string& username = "alice",
                      DateTime since = SINCE,
                      DateTime until = UNTIL) {
  GitHubSource source(GitHubOptions{.token = "t0ken", .api_url = server.url() + "/"});
  return source.collect({username}, Window{since, until}, {});
}

std::vector<std::string> entries_of(const Findings& report, const std::string& title) {
  for (const Section& section : report.sections) {
    if (section.title == title) {
      std::vector<std::string> texts;
      for (const ActivityEntry& entry : section.entries) {
        texts.push_back(report::entry_text(entry));
      }
      return texts;
    }
  }
  throw std::runtime_error("no section " + title);
}

std::vector<std::string> paths_of(const std::vector<RecordedRequest>& requests,
                                  const std::string& prefix) {
  std::vector<std::string> paths;
  for (const RecordedRequest& request : requests) {
    if (request.path.starts_with(prefix)) {
      paths.push_back(request.path);
    }
  }
  return paths;
}

json repo(const std::string& full_name, const json& pushed_at) {
  json object = {{"name", full_name.substr(full_name.find('/') + 1)},
                 {"full_name", full_name},
                 {"default_branch", "main"},
                 {"html_url", "https://github.com/" + full_name}};
  if (!pushed_at.is_discarded()) {
    object["pushed_at"] = pushed_at;
  }
  return object;
}

json commit(const std::string& message, const json& date) {
  return {{"sha", message + "0000000000"},
          {"commit", {{"message", message}, {"author", {{"date", date}}}}},
          {"html_url", "https://github.com/c/" + message}};
}

TEST(GitHubCollect, FindingsHaveTheFiveSectionsInOrder) {
  MockServer server;
  route_searches(server, {});
  server.on("GET", "/users/alice/repos", json_reply(json::array()));

  const Findings report = collect_from(server);

  std::vector<std::string> titles;
  for (const Section& section : report.sections) {
    titles.push_back(section.title);
    EXPECT_TRUE(section.entries.empty()) << section.title;
  }
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Pull requests authored",
                                      "Pull requests reviewed",
                                      "Issues",
                                      "Repositories modified",
                                      "Commits pushed"}));
  EXPECT_TRUE(report.warnings.empty());
  EXPECT_FALSE(report.note.has_value());
  EXPECT_EQ(server.requests().size(), 6u);
}

TEST(GitHubCollect, IssuesFoundBySeveralSearchesAreListedOnceWithTheFirstHit) {
  const auto issue =
      [](const json& url, int number, const std::string& title, const std::string& created) {
        json hit = {{"number", number},
                    {"title", title},
                    {"created_at", created},
                    {"updated_at", "2024-05-06T00:00:00Z"}};
        if (!url.is_null()) {
          hit["html_url"] = url;
        }
        return hit;
      };
  MockServer server;
  route_searches(
      server,
      {{"reported",
        hits_reply({issue("u/a", 1, "A as reported", "2024-05-01T00:00:00Z"),
                    issue("u/b", 2, "B", "2024-05-02T00:00:00Z")})},
       {"commented",
        hits_reply({issue("u/c", 3, "C as commented", "2024-05-03T00:00:00Z"),
                    issue("u/a", 1, "A as commented", "2024-04-01T00:00:00Z"),
                    issue(nullptr, 7, "first without address", "2024-05-04T00:00:00Z")})},
       {"assigned",
        hits_reply({issue("u/c", 3, "C as assigned", "2024-04-02T00:00:00Z"),
                    issue("u/a", 1, "A as assigned", "2024-04-03T00:00:00Z"),
                    issue(nullptr, 8, "second without address", "2024-04-04T00:00:00Z")})}});
  server.on("GET", "/users/alice/repos", json_reply(json::array()));

  const Findings report = collect_from(server);

  const std::string updated = " · updated 2024-05-06\n    ";
  EXPECT_EQ(
      entries_of(report, "Issues"),
      (std::vector<std::string>{
          "  [#1] A as reported\n    assigned/commented/reported · created 2024-05-01" + updated +
              "u/a",
          "  [#2] B\n    reported · created 2024-05-02" + updated + "u/b",
          "  [#3] C as commented\n    assigned/commented · created 2024-05-03" + updated + "u/c",
          "  [#7] first without address\n    assigned/commented · created 2024-05-04" + updated,
      }));
  EXPECT_TRUE(report.warnings.empty());
}

TEST(GitHubCollect, RepositoriesAreTestedAgainstTheWindowButSearchHitsAreNot) {
  const json none = json::value_t::discarded;
  MockServer server;
  route_searches(server,
                 {{"authored",
                   hits_reply({{{"state", "open"},
                                {"title", "late on the last date"},
                                {"created_at", "2024-05-08T15:00:00Z"},
                                {"html_url", "u/late"}}})}});
  server.on("GET",
            "/users/alice/repos",
            json_reply({repo("alice/at-since", "2024-05-01T00:00:00Z"),
                        repo("alice/at-until", "2024-05-08T00:00:00Z"),
                        repo("alice/late", "2024-05-08T15:00:00Z"),
                        repo("alice/offset", "2024-05-08T01:00:00+02:00"),
                        repo("alice/before", "2024-04-30T23:59:59Z"),
                        repo("alice/missing", none),
                        repo("alice/null", nullptr),
                        repo("alice/garbage", "soon"),
                        repo("alice/number", 1714550400)}));
  server.on("GET", "/repos/alice/at-since/commits", json_reply(json::array()));
  server.on("GET", "/repos/alice/offset/commits", json_reply(json::array()));

  const Findings report = collect_from(server);

  EXPECT_EQ(entries_of(report, "Pull requests authored"),
            (std::vector<std::string>{
                "  [open] late on the last date\n    created 2024-05-08 · merged —\n    u/late"}));
  EXPECT_EQ(
      entries_of(report, "Repositories modified"),
      (std::vector<std::string>{"  alice/at-since\n    default branch main · pushed 2024-05-01\n"
                                "    https://github.com/alice/at-since",
                                "  alice/offset\n    default branch main · pushed 2024-05-07\n"
                                "    https://github.com/alice/offset"}));
  EXPECT_EQ(
      paths_of(server.requests(), "/repos/"),
      (std::vector<std::string>{"/repos/alice/at-since/commits", "/repos/alice/offset/commits"}));
  EXPECT_TRUE(report.warnings.empty());
}

TEST(GitHubCollect, CommitListingsGoToTheFirstTwentyActiveRepositoriesOnly) {
  json repos = json::array();
  std::vector<std::string> expected_paths;
  for (int i = 1; i <= 25; ++i) {
    const std::string index = (i < 10 ? "0" : "") + std::to_string(i);
    json entry = repo("alice/r" + index, "2024-05-0" + std::to_string(1 + i % 7) + "T12:00:00Z");
    switch (i) {
    case 3: // listed under its name; its place among the twenty is not given away
      entry.erase("full_name");
      break;
    case 5:
      entry["full_name"] = "no-slash";
      break;
    case 6:
      entry["full_name"] = "alice/";
      break;
    case 7:
      entry["full_name"] = "we ird/r?07/x";
      expected_paths.push_back("/repos/we%20ird/r%3F07%2Fx/commits");
      break;
    case 8: // not a text, so it names no repository
      entry["full_name"] = json::array({"alice/r08"});
      break;
    default:
      if (i <= 20) {
        expected_paths.push_back("/repos/alice/r" + index + "/commits");
      }
    }
    repos.push_back(entry);
  }
  MockServer server;
  route_searches(server, {});
  server.on("GET", "/users/alice/repos", json_reply(repos));

  const Findings report = collect_from(server);

  EXPECT_EQ(entries_of(report, "Repositories modified").size(), 25u);
  EXPECT_TRUE(entries_of(report, "Repositories modified")[2].starts_with("  r03\n"));
  const std::vector<RecordedRequest> requests = server.requests();
  EXPECT_EQ(paths_of(requests, "/repos/"), expected_paths);
  EXPECT_LE(requests.size(), 26u);
  for (const RecordedRequest& request : requests) {
    if (request.path.starts_with("/repos/")) {
      EXPECT_EQ(request.query,
                (plovrin::testing::Pairs{{"author", "alice"},
                                         {"since", "2024-05-01T00:00:00Z"},
                                         {"until", "2024-05-08T00:00:00Z"},
                                         {"per_page", "100"}}));
    }
  }
  // The listings not routed answer 404; each is its own warning, and the
  // repositories left without a listing are said after them.
  EXPECT_EQ(report.warnings.size(), expected_paths.size() + 1);
  EXPECT_EQ(report.warnings.front(), "commits (alice/r01): HTTP 404");
  EXPECT_EQ(report.warnings.back(), "commits: listed for 20 of 25 active repositories");
}

TEST(GitHubCollect, CommitListingsForEveryActiveRepositoryAreNotACut) {
  json repos = json::array();
  for (int i = 1; i <= 22; ++i) {
    // Two of them were pushed before the window, so twenty are active.
    repos.push_back(repo("alice/r" + std::to_string(i),
                         i <= 2 ? "2024-04-01T00:00:00Z" : "2024-05-02T00:00:00Z"));
  }
  MockServer server;
  route_searches(server, {});
  server.on("GET", "/users/alice/repos", json_reply(repos));
  for (int i = 3; i <= 22; ++i) {
    server.on("GET", "/repos/alice/r" + std::to_string(i) + "/commits", json_reply(json::array()));
  }

  const Findings report = collect_from(server);

  EXPECT_EQ(paths_of(server.requests(), "/repos/").size(), 20u);
  EXPECT_TRUE(report.warnings.empty()) << ::testing::PrintToString(report.warnings);
}

TEST(GitHubCollect, SearchesCountingMoreThanTheyGaveAreSaidAfterTheFailedQueries) {
  const json two_hits = json::array({{{"number", 1},
                                      {"title", "one"},
                                      {"html_url", "https://github.com/o/r/pull/1"},
                                      {"state", "open"}},
                                     {{"number", 2},
                                      {"title", "two"},
                                      {"html_url", "https://github.com/o/r/pull/2"},
                                      {"state", "open"}}});
  MockServer server;
  route_searches(server,
                 {{"authored", json_reply({{"total_count", 250}, {"items", two_hits}})},
                  {"reviewed", json_reply({{"total_count", 2}, {"items", two_hits}})},
                  {"reported", json_reply({{"message", "boom"}}, 500)},
                  {"commented", json_reply({{"total_count", 7}, {"items", nullptr}})},
                  {"assigned", json_reply({{"total_count", "many"}, {"items", json::array()}})}});
  server.on("GET", "/users/alice/repos", json_reply({{"message", "boom"}}, 500));

  const Findings report = collect_from(server);

  EXPECT_EQ(entries_of(report, "Pull requests authored").size(), 2u);
  EXPECT_EQ(report.warnings,
            (std::vector<std::string>{"issues (reported): HTTP 500",
                                      "repositories: HTTP 500",
                                      "PRs authored: showing 2 of 250 (first page only)",
                                      "issues (commented): showing 0 of 7 (first page only)"}));
}

TEST(GitHubCollect, CommitsOfAllRepositoriesAreOrderedNewestFirst) {
  MockServer server;
  route_searches(server, {});
  server.on("GET",
            "/users/alice/repos",
            json_reply({repo("one/first", "2024-05-02T00:00:00Z"),
                        repo("one/second", "2024-05-03T00:00:00Z")}));
  server.on("GET",
            "/repos/one/first/commits",
            json_reply({commit("f-nine", "2024-05-02T09:00:00Z"),
                        commit("f-undated", nullptr),
                        commit("f-newest", "2024-05-03T08:00:00Z")}));
  server.on("GET",
            "/repos/one/second/commits",
            json_reply({commit("s-ten", "2024-05-02T10:00:00Z"),
                        commit("s-nine", "2024-05-02T11:00:00+02:00")}));

  const Findings report = collect_from(server);

  std::vector<std::string> first_lines;
  for (const std::string& entry : entries_of(report, "Commits pushed")) {
    first_lines.push_back(entry.substr(0, entry.find('\n')));
  }
  EXPECT_EQ(first_lines,
            (std::vector<std::string>{"  one/first: f-newest",
                                      "  one/second: s-ten",
                                      "  one/first: f-nine",
                                      "  one/second: s-nine",
                                      "  one/first: f-undated"}));
}

TEST(GitHubCollect, WindowBecomesDateRangesAndIsoTimes) {
  MockServer server;
  route_searches(server, {});
  server.on("GET",
            "/users/alice/repos",
            json_reply({repo("alice/exact", "2024-05-01T12:00:00.250Z"),
                        repo("alice/early", "2024-05-01T12:00:00Z")}));
  server.on("GET", "/repos/alice/exact/commits", json_reply(json::array()));

  collect_from(server, "alice", make_datetime(2024, 5, 1, 12, 0, 0, 250000), UNTIL);

  std::vector<std::string> searches;
  std::vector<RecordedRequest> listings;
  for (const RecordedRequest& request : server.requests()) {
    if (request.path == "/search/issues") {
      EXPECT_EQ(request.query.size(), 2u);
      EXPECT_EQ(request.query.back(), (std::pair<std::string, std::string>{"per_page", "100"}));
      searches.push_back(request.param("q").value_or(""));
    } else if (request.path.starts_with("/repos/")) {
      listings.push_back(request);
    } else {
      EXPECT_EQ(request.path, "/users/alice/repos");
      EXPECT_EQ(request.query, (plovrin::testing::Pairs{{"sort", "updated"}, {"per_page", "100"}}));
    }
  }
  EXPECT_EQ(searches,
            (std::vector<std::string>{"author:alice type:pr created:2024-05-01..2024-05-07",
                                      "reviewed-by:alice type:pr updated:2024-05-01..2024-05-07",
                                      "author:alice type:issue created:2024-05-01..2024-05-07",
                                      "commenter:alice type:issue updated:2024-05-01..2024-05-07",
                                      "assignee:alice type:issue updated:2024-05-01..2024-05-07"}));
  ASSERT_EQ(listings.size(), 1u);
  EXPECT_EQ(listings[0].path, "/repos/alice/exact/commits");
  EXPECT_EQ(listings[0].param("since"), "2024-05-01T12:00:00.250000Z");
  EXPECT_EQ(listings[0].param("until"), "2024-05-08T00:00:00Z");
}

TEST(GitHubCollect, SearchesEndOnTheLastDayInsideTheWindow) {
  // GitHub's a..b includes b, so b is the period line's last day, never the exclusive end's.
  const struct {
    DateTime until;
    const char* range;
  } cases[] = {
      {make_datetime(2024, 5, 8), "created:2024-05-01..2024-05-07"},
      {make_datetime(2024, 5, 8, 17), "created:2024-05-01..2024-05-08"},
      {make_datetime(2024, 5, 1, 17), "created:2024-05-01..2024-05-01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(iso_text(c.until));
    MockServer server;
    collect_from(server, "alice", SINCE, c.until);
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].param("q"), std::string("author:alice type:pr ") + c.range);
  }
}

TEST(GitHubCollect, UserNameIsOneEncodedPathSegmentAndTravelsUnchangedInSearches) {
  MockServer server;
  collect_from(server, "a/b?c%d");

  const std::vector<RecordedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[0].param("q"), "author:a/b?c%d type:pr created:2024-05-01..2024-05-07");
  EXPECT_EQ(requests[5].path, "/users/a%2Fb%3Fc%25d/repos");
}

TEST(GitHubCollect, UserNameWithABlankIsRefusedBeforeAnySearch) {
  // "author:a b" would search for the author a and the word b.
  MockServer server;
  EXPECT_THROW(collect_from(server, "a b"), LookupFailure);
  EXPECT_TRUE(server.requests().empty());
}

struct FailureCase {
  std::string name;
  std::function<void(MockServer&)> setup;
  std::vector<std::string> warnings; // a trailing "…" compares the beginning only
  std::size_t commit_entries = 0;
};

void expect_warnings(const std::vector<std::string>& actual,
                     const std::vector<std::string>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i].ends_with("…")) {
      const std::string start = expected[i].substr(0, expected[i].size() - std::string("…").size());
      EXPECT_TRUE(actual[i].starts_with(start)) << actual[i];
    } else {
      EXPECT_EQ(actual[i], expected[i]);
    }
  }
}

TEST(GitHubCollect, FailedQueriesBecomeWarningsAndTheOthersStillRun) {
  const auto empty_repos = [](MockServer& server) {
    server.on("GET", "/users/alice/repos", json_reply(json::array()));
  };
  const std::vector<FailureCase> cases = {
      {"search rate limited",
       [&](MockServer& server) {
         route_searches(
             server,
             {{"authored",
               fixture_reply(
                   "error_403_rate_limit_primary.json", 403, {{"X-RateLimit-Remaining", "0"}})}});
         empty_repos(server);
       },
       {"PRs authored: HTTP 403 (rate limited)"}},
      {"search refused with requests left",
       [&](MockServer& server) {
         route_searches(
             server,
             {{"authored",
               json_reply({{"message", "no"}}, 403, {{"x-ratelimit-remaining", "12"}})}});
         empty_repos(server);
       },
       {"PRs authored: HTTP 403"}},
      {"redirect is not followed",
       [&](MockServer& server) {
         Reply moved = json_reply(json::object(), 301, {{"Location", server.url() + "/elsewhere"}});
         route_searches(server, {{"reviewed", moved}});
         empty_repos(server);
       },
       {"PRs reviewed: HTTP 301"}},
      {"body that is not JSON",
       [&](MockServer& server) {
         Reply html;
         html.body = "<html>busy</html>";
         html.content_type = "text/html";
         route_searches(server, {{"reported", html}});
         empty_repos(server);
       },
       {"issues (reported): JSONDecodeError: …"}},
      {"search answer that is not an object",
       [&](MockServer& server) {
         route_searches(server, {{"commented", json_reply(json::array())}});
         empty_repos(server);
       },
       {"issues (commented): UnexpectedResponse: expected a search result object, got array"}},
      {"hits that are not a list",
       [&](MockServer& server) {
         route_searches(server, {{"assigned", json_reply({{"items", "many"}})}});
         empty_repos(server);
       },
       {"issues (assigned): UnexpectedResponse: expected a list of search hits, got string"}},
      {"hit that is not an object",
       [&](MockServer& server) {
         route_searches(server, {{"authored", json_reply({{"items", {json::object(), 7}}})}});
         empty_repos(server);
       },
       {"PRs authored: skipped an element that is not an object"}},
      {"hits null or missing",
       [&](MockServer& server) {
         route_searches(server,
                        {{"authored", json_reply({{"items", nullptr}})},
                         {"reviewed", json_reply({{"total_count", 0}})}});
         empty_repos(server);
       },
       {}},
      {"repository listing that is not a list",
       [&](MockServer& server) {
         route_searches(server, {});
         server.on("GET", "/users/alice/repos", json_reply({{"message", "Not Found"}}));
       },
       {"repositories: UnexpectedResponse: expected a list of repositories, got object"}},
      {"empty repository among others",
       [&](MockServer& server) {
         route_searches(server, {});
         server.on("GET",
                   "/users/alice/repos",
                   json_reply({repo("alice/empty", "2024-05-02T00:00:00Z"),
                               repo("alice/full", "2024-05-02T00:00:00Z")}));
         server.on("GET",
                   "/repos/alice/empty/commits",
                   fixture_reply("error_409_empty_repository.quoted.json", 409));
         server.on("GET", "/repos/alice/full/commits", fixture_reply("repo_commits.json"));
       },
       {"commits (alice/empty): HTTP 409"},
       2},
      {"commit listing that holds something else",
       [&](MockServer& server) {
         route_searches(server, {});
         server.on("GET",
                   "/users/alice/repos",
                   json_reply(json::array({repo("alice/odd", "2024-05-02T00:00:00Z")})));
         server.on("GET", "/repos/alice/odd/commits", json_reply({"sha"}));
       },
       {"commits (alice/odd): skipped an element that is not an object"}},
      {"unknown user",
       [&](MockServer& server) {
         route_searches(server,
                        {{"authored", json_reply(json::object(), 422)},
                         {"reviewed", json_reply(json::object(), 422)},
                         {"reported", json_reply(json::object(), 422)},
                         {"commented", json_reply(json::object(), 422)},
                         {"assigned", json_reply(json::object(), 422)}});
       },
       {"PRs authored: HTTP 422",
        "PRs reviewed: HTTP 422",
        "issues (reported): HTTP 422",
        "issues (commented): HTTP 422",
        "issues (assigned): HTTP 422",
        "repositories: HTTP 404"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    MockServer server;
    c.setup(server);

    const Findings report = collect_from(server);

    expect_warnings(report.warnings, c.warnings);
    EXPECT_EQ(entries_of(report, "Commits pushed").size(), c.commit_entries);
    std::size_t searches = 0;
    for (const RecordedRequest& request : server.requests()) {
      searches += request.path == "/search/issues" ? 1 : 0;
      EXPECT_NE(request.path, "/elsewhere");
    }
    EXPECT_EQ(searches, 5u);
  }
}

TEST(GitHubCollect, RefusedConnectionIsAWarningPerQuery) {
  std::string address;
  {
    MockServer gone;
    address = gone.url();
  }
  GitHubSource source(GitHubOptions{.token = "t0ken", .api_url = address});

  const Findings report = source.collect({"alice"}, Window{SINCE, UNTIL}, {});

  const std::vector<std::string> labels = {"PRs authored",
                                           "PRs reviewed",
                                           "issues (reported)",
                                           "issues (commented)",
                                           "issues (assigned)",
                                           "repositories"};
  ASSERT_EQ(report.warnings.size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_TRUE(report.warnings[i].starts_with(labels[i] + ": ConnectError: "))
        << report.warnings[i];
  }
}

} // namespace
} // namespace plovrin::sources::github
