#include <report/entry_text.hpp>
#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mock.hpp"

namespace plovrin::sources::gitlab {
namespace {

using nlohmann::json;
using testing::MockServer;
using testing::Reply;

Reply body(const json& value) { return Reply{200, value.dump()}; }

std::vector<std::string> entries_of(const Findings& report, const std::string& title) {
  for (const auto& section : report.sections) {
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

class GitLabCollect : public ::testing::Test {
protected:
  GitLabCollect() {
    server.on("GET", "/api/v4/users", body(json::array({{{"id", 42}, {"username", "alice"}}})));
    server.on("GET", "/api/v4/merge_requests", body(json::array()));
    server.on("GET", "/api/v4/users/42/events", body(json::array()));
    server.on("GET", "/api/v4/issues", body(json::array()));
  }

  Findings collect() {
    GitLabSource source(mock_options(server.url(), "t"));
    return source.collect({"alice"}, Window{since, until}, {});
  }

  std::vector<std::string> paths() const {
    std::vector<std::string> result;
    for (const auto& request : server.requests()) {
      result.push_back(request.path);
    }
    return result;
  }

  const DateTime since = make_datetime(2024, 3, 3);
  const DateTime until = make_datetime(2024, 3, 11);
  MockServer server;
};

TEST_F(GitLabCollect, EventsAreTestedAgainstTheWindowAndLookUpTheirProjects) {
  const auto event = [](json fields, const char* action, const char* at) {
    fields["action_name"] = action;
    if (at != nullptr) {
      fields["created_at"] = at;
    }
    return fields;
  };
  const json push = {
      {"ref_type", "branch"}, {"ref", "main"}, {"commit_count", 2}, {"commit_title", "Work"}};
  server.on("GET",
            "/api/v4/users/42/events",
            body(json::array({
                event({{"project_id", 5}, {"push_data", push}}, "pushed", "2024-03-11T00:00:00Z"),
                event({{"project_id", 5},
                       {"target_type", "MergeRequest"},
                       {"target_iid", 7},
                       {"target_title", "Approve me"}},
                      "approved",
                      "2024-03-10T10:00:00.000Z"),
                event({{"project_id", 5}, {"push_data", push}},
                      "pushed to",
                      "2024-03-10T01:30:00.000+02:00"),
                event({{"project_id", 6}, {"target_type", "Issue"}, {"target_iid", 1}},
                      "approved",
                      "2024-03-08T00:00:00Z"),
                event({{"project_id", 5}, {"push_data", push}}, "deleted", "2024-03-07T00:00:00Z"),
                event({{"push_data", push}}, "pushed new", "2024-03-06T00:00:00Z"),
                event({{"project_id", nullptr}}, "pushed", "2024-03-05T00:00:00Z"),
                event({{"project_id", 6},
                       {"target_type", "MergeRequest"},
                       {"target_iid", 8},
                       {"target_title", "Hidden"}},
                      "approved",
                      "2024-03-04T00:00:00Z"),
                event({{"project_id", 7}, {"push_data", push}}, "pushed", nullptr),
                event({{"project_id", 5}, {"push_data", push}}, "pushed", "2024-03-03T00:00:00Z"),
                event({{"project_id", 99}, {"push_data", push}}, "pushed", "2024-03-02T23:59:59Z"),
            })));
  server.on("GET", "/api/v4/projects/5", body({{"path_with_namespace", "g/p"}, {"web_url", "W"}}));
  const Reply not_found{
      404, testing::read_test_data("gitlab/error_404_project_not_found.from-source.json")};
  server.on("GET", "/api/v4/projects/6", not_found);
  server.on("GET", "/api/v4/projects/0", not_found);

  const Findings report = collect();

  EXPECT_EQ(entries_of(report, "Merge requests approved"),
            (std::vector<std::string>{
                "  Approve me\n    g/p · approved 2024-03-10\n    W/-/merge_requests/7",
                "  Hidden\n    project 6 · approved 2024-03-04\n    "}));
  EXPECT_EQ(entries_of(report, "Commits pushed"),
            (std::vector<std::string>{"  g/p: Work\n    branch main · 2 commits · 2024-03-09",
                                      "  project ?: Work\n    branch main · 2 commits · 2024-03-06",
                                      "  project ?: (no message)\n     ? · 0 commits · 2024-03-05",
                                      "  g/p: Work\n    branch main · 2 commits · 2024-03-03"}));
  EXPECT_EQ(paths(),
            (std::vector<std::string>{"/api/v4/users",
                                      "/api/v4/merge_requests",
                                      "/api/v4/users/42/events",
                                      "/api/v4/projects/5",
                                      "/api/v4/projects/6",
                                      "/api/v4/projects/0",
                                      "/api/v4/issues",
                                      "/api/v4/issues"}));
  EXPECT_TRUE(report.warnings.empty());
}

TEST_F(GitLabCollect, PushesSayWhatTheyDidToRefs) {
  const auto push = [](const char* action, json data) {
    return json{{"project_id", 5},
                {"action_name", action},
                {"created_at", "2024-03-05T10:00:00Z"},
                {"push_data", std::move(data)}};
  };
  const json ordinary = {{"commit_from", "a0"}, {"commit_to", "b1"}, {"ref_count", nullptr}};
  const auto with = [&ordinary](json fields) {
    json data = ordinary;
    data.update(fields);
    return data;
  };
  const struct {
    const char* what;
    json event;
    std::string text;
    EntryData data;
  } cases[] = {
      {"three commits",
       push("pushed to",
            with({{"action", "pushed"},
                  {"ref_type", "branch"},
                  {"ref", "main"},
                  {"commit_count", 3},
                  {"commit_title", "Work"}})),
       "  g/p: Work\n    branch main · 3 commits · 2024-03-05",
       {.title = "Work", .branch = "main", .commits = 3}},
      {"one commit",
       push("pushed to",
            with({{"action", "pushed"},
                  {"ref_type", "branch"},
                  {"ref", "fix"},
                  {"commit_count", 1},
                  {"commit_title", "Fix"}})),
       "  g/p: Fix\n    branch fix · 1 commit · 2024-03-05",
       {.title = "Fix", .branch = "fix", .commits = 1}},
      // GitLab's documented shape of a bulk push: no ref, no title, no count
      // of commits, only how many refs it touched.
      {"bulk push to branches",
       push("pushed to",
            {{"action", "pushed"},
             {"ref_type", "branch"},
             {"ref", nullptr},
             {"ref_count", 5},
             {"commit_count", 0},
             {"commit_title", nullptr},
             {"commit_from", nullptr},
             {"commit_to", nullptr}}),
       "  g/p: pushed to 5 branches\n    2024-03-05",
       {.title = "pushed to 5 branches"}},
      {"bulk push of tags",
       push("pushed new",
            {{"action", "created"},
             {"ref_type", "tag"},
             {"ref", nullptr},
             {"ref_count", 4},
             {"commit_count", 0},
             {"commit_title", nullptr}}),
       "  g/p: pushed to 4 tags\n    2024-03-05",
       {.title = "pushed to 4 tags"}},
      {"tag created",
       push("pushed new",
            with({{"action", "created"},
                  {"ref_type", "tag"},
                  {"ref", "v1.0"},
                  {"commit_count", 0},
                  {"commit_title", "Release 1.0"}})),
       "  g/p: tag v1.0 created\n    2024-03-05",
       {.title = "tag v1.0 created"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on("GET", "/api/v4/users/42/events", body(json::array({c.event})));
    server.on("GET", "/api/v4/projects/5", body({{"path_with_namespace", "g/p"}}));
    const Findings report = collect();
    ASSERT_EQ(entries_of(report, "Commits pushed"), std::vector<std::string>{c.text});
    EntryData expected = c.data;
    expected.kind = EntryKind::push;
    expected.date = make_datetime(2024, 3, 5, 10);
    expected.repository = "g/p";
    expected.sha = c.event["push_data"].value("commit_to", json()).is_string()
                       ? std::optional<std::string>("b1")
                       : std::nullopt;
    for (const auto& section : report.sections) {
      if (section.title == "Commits pushed") {
        EXPECT_EQ(section.entries.front().data, expected);
      }
    }
  }
}

TEST_F(GitLabCollect, IssuesFoundTwiceAreListedOnceWithBothRoles) {
  server.on("GET", "/api/v4/issues", [](const testing::RecordedRequest& request) {
    if (request.param("author_id")) {
      return body(json::array({{{"web_url", "u/1"},
                                {"title", "first copy"},
                                {"references", {{"full", "g/p#1"}}},
                                {"created_at", "2024-03-04T00:00:00Z"},
                                {"updated_at", "2024-03-05T00:00:00Z"}},
                               {{"title", "no link"}}}));
    }
    return body(json::array(
        {{{"web_url", "u/2"}, {"title", "only assigned"}},
         {{"web_url", "u/1"}, {"title", "second copy"}, {"updated_at", "2024-03-09T00:00:00Z"}},
         {{"title", "no link either"}}}));
  });

  const Findings report = collect();

  EXPECT_EQ(entries_of(report, "Issues"),
            (std::vector<std::string>{
                "  g/p#1 first copy\n    assigned/reported · created 2024-03-04 · updated "
                "2024-03-05\n    u/1",
                "   no link\n    assigned/reported · created — · updated —\n    ",
                "   only assigned\n    assigned · created — · updated —\n    u/2"}));
}

TEST_F(GitLabCollect, ItemsThatAreNotObjectsAreSkippedWithAWarningForTheirQuery) {
  const struct {
    const char* path;
    json listing;
    const char* warning;
  } cases[] = {
      {"/api/v4/merge_requests",
       json::array({1}),
       "MRs authored: skipped an element that is not an object"},
      {"/api/v4/users/42/events",
       json::array({"x", json::array()}),
       "events: skipped 2 elements that are not objects"},
      {"/api/v4/issues",
       json::array({nullptr}),
       "issues (reported): skipped an element that is not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    server.on("GET", c.path, body(c.listing));
    const Findings report = collect();
    ASSERT_FALSE(report.warnings.empty());
    EXPECT_EQ(report.warnings.front(), c.warning);
    for (const Section& section : report.sections) {
      EXPECT_TRUE(section.entries.empty()) << section.title;
    }
    server.on("GET", c.path, body(json::array()));
  }
}

TEST_F(GitLabCollect, ListingsCutShortAreSaidAfterTheFailedQueries) {
  const auto endless = [](const testing::RecordedRequest& request) {
    const std::string page = request.param("page").value_or("1");
    Reply reply = body(json::array());
    reply.headers.emplace_back("X-Next-Page", std::to_string(std::stoi(page) + 1));
    return reply;
  };
  server.on("GET", "/api/v4/users/42/events", endless);
  server.on("GET", "/api/v4/issues", [&](const testing::RecordedRequest& request) {
    return request.param("author_id") ? Reply{500, "{}"} : endless(request);
  });

  const Findings report = collect();

  EXPECT_EQ(report.warnings,
            (std::vector<std::string>{"issues (reported): HTTP 500",
                                      "events: stopped after 10 pages of 100",
                                      "issues (assigned): stopped after 10 pages of 100"}));
}

TEST_F(GitLabCollect, UserIdMustBePresentButMayBeZero) {
  const struct {
    json user;
    const char* author_id;
  } cases[] = {
      {{{"username", "alice"}}, nullptr},
      {{{"username", "alice"}, {"id", nullptr}}, nullptr},
      {{{"username", "alice"}, {"id", 0}}, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user.dump());
    MockServer fresh;
    fresh.on("GET", "/api/v4/users", body(json::array({c.user})));
    GitLabSource source(mock_options(fresh.url(), "t"));
    if (c.author_id == nullptr) {
      try {
        source.collect({"alice"}, Window{since, until}, {});
        ADD_FAILURE() << "collect succeeded";
      } catch (const LookupFailure& failure) {
        EXPECT_STREQ(failure.what(), "GitLab returned no id for user 'alice'");
      }
      EXPECT_EQ(fresh.requests().size(), 1U);
    } else {
      const Findings report = source.collect({"alice"}, Window{since, until}, {});
      const auto requests = fresh.requests();
      ASSERT_EQ(requests.size(), 5U);
      EXPECT_EQ(requests[1].param("author_id"), c.author_id);
      EXPECT_EQ(requests[2].path, "/api/v4/users/0/events");
    }
  }
}

} // namespace
} // namespace plovrin::sources::gitlab
