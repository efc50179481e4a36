#include <net/errors.hpp>
#include <net/json.hpp>
#include <sources/gitlab/client.hpp>
#include <support/mock_server.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mock.hpp"

namespace plovrin::sources::gitlab {
namespace {

using nlohmann::json;
using testing::MockServer;
using testing::Pairs;
using testing::Reply;

Reply page(const json& body, std::optional<std::string> next = std::nullopt) {
  Reply reply{200, body.dump()};
  if (next) {
    reply.headers.emplace_back("X-Next-Page", *next);
  }
  return reply;
}

class GitLabClient : public ::testing::Test {
protected:
  GitLabSource source() { return GitLabSource(mock_options(server.url())); }
  Client client(const std::optional<std::string>& token = std::nullopt) {
    return Client(server.url(),
                  token ? std::optional<FoundToken>({*token, "the --token option"}) : std::nullopt);
  }

  std::vector<std::string> pages_requested() const {
    std::vector<std::string> pages;
    for (const auto& request : server.requests()) {
      pages.push_back(request.param("page").value_or("-"));
    }
    return pages;
  }

  MockServer server;
};

TEST_F(GitLabClient, PaginateFollowsNextPageAndKeepsTheCallersQuery) {
  server.on_sequence(
      "GET", "/api/v4/things", {page({1, 2}, "2"), page({3}, "3"), page({4, 5}, "")});
  Client gitlab = client();
  const net::Query params = {{"scope", "all"}, {"per_page", "5"}, {"sort", "desc"}};

  const Listing listing = gitlab.paginate("/things", params);

  EXPECT_EQ(json(listing.items), json({1, 2, 3, 4, 5}));
  EXPECT_FALSE(listing.cut_short);
  EXPECT_EQ(params, (net::Query{{"scope", "all"}, {"per_page", "5"}, {"sort", "desc"}}));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3U);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].query,
              (Pairs{{"scope", "all"},
                     {"per_page", "100"},
                     {"sort", "desc"},
                     {"page", std::to_string(i + 1)}}));
  }
}

TEST_F(GitLabClient, PaginateStopsQuietlyWhenThereIsNoUsableNextPage) {
  const struct {
    const char* what;
    std::vector<Reply> replies;
    json expected;
    std::vector<std::string> pages;
  } cases[] = {
      {"no header", {page({1}), page({2})}, {1}, {"1"}},
      {"empty value", {page({1}, ""), page({2})}, {1}, {"1"}},
      {"not a number", {page({1}, "abc"), page({2})}, {1}, {"1"}},
      {"not an integer", {page({1}, "2.5"), page({2})}, {1}, {"1"}},
      {"blanks and sign allowed", {page({1}, " +4 "), page({2}, "")}, {1, 2}, {"1", "4"}},
      {"object on a later page", {page({1}, "2"), page({{"message", "x"}}, "3")}, {1}, {"1", "2"}},
      {"object on the first page", {page({{"message", "x"}}, "2")}, json::array(), {"1"}},
      {"more than 100 elements kept",
       {page(json(std::vector<int>(150, 7)))},
       json(std::vector<int>(150, 7)),
       {"1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MockServer fresh;
    fresh.on_sequence("GET", "/api/v4/things", c.replies);
    Client gitlab(fresh.url(), std::nullopt);
    const Listing listing = gitlab.paginate("/things", {});
    EXPECT_EQ(json(listing.items), c.expected);
    EXPECT_FALSE(listing.cut_short);
    std::vector<std::string> pages;
    for (const auto& request : fresh.requests()) {
      pages.push_back(request.param("page").value_or("-"));
    }
    EXPECT_EQ(pages, c.pages);
  }
}

TEST_F(GitLabClient, PaginateMakesAtMostTenRequests) {
  server.on("GET", "/api/v4/things", [](const testing::RecordedRequest& request) {
    const int number = std::stoi(request.param("page").value_or("0"));
    return page({number}, std::to_string(number + 1));
  });
  Client gitlab = client();

  const Listing listing = gitlab.paginate("/things", {});

  EXPECT_EQ(json(listing.items), json({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(listing.cut_short);
  EXPECT_EQ(server.requests().size(), 10U);
}

TEST_F(GitLabClient, PaginateFailureOnALaterPageDropsEverything) {
  server.on_sequence(
      "GET", "/api/v4/status", {page({1}, "2"), Reply{500, R"({"message":"500 Internal"})"}});
  server.on_sequence("GET", "/api/v4/garbage", {page({1}, "2"), Reply{200, "<html>"}});
  Client gitlab = client();

  try {
    gitlab.paginate("/status", {});
    ADD_FAILURE() << "no failure";
  } catch (const net::HttpStatusError& failure) {
    EXPECT_EQ(failure.status(), 500);
  }
  EXPECT_THROW(gitlab.paginate("/garbage", {}), net::JsonDecodeError);
}

TEST_F(GitLabClient, DefaultHeadersCarryTheTokenOnlyWhenThereIsOne) {
  server.on("GET", "/api/v4/things", page(json::array()));
  Client anonymous = client();
  Client signed_in = client("s3cret");

  anonymous.paginate("/things", {});
  signed_in.paginate("/things", {});

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2U);
  for (const auto& request : requests) {
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("User-Agent"), "plovrin");
  }
  EXPECT_EQ(requests[0].header("PRIVATE-TOKEN"), std::nullopt);
  EXPECT_EQ(requests[1].header("PRIVATE-TOKEN"), "s3cret");
}

TEST_F(GitLabClient, GetUserMatchesWithoutRegardToUnicodeCase) {
  server.on("GET",
            "/api/v4/users",
            page(json::array({{{"id", 1}, {"username", "someone"}},
                              {{"id", 2}},
                              {{"id", 3}, {"username", nullptr}},
                              {{"id", 4}, {"username", "ÄLICE"}},
                              {{"id", 5}, {"username", "älice"}}})));
  GitLabSource gitlab = source();

  EXPECT_EQ(gitlab.get_user("Älice").at("id"), 4);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].query, (Pairs{{"username", "Älice"}}));
}

TEST_F(GitLabClient, GetUserHandlesEveryKindOfBody) {
  enum Outcome { Found, NotFound, Fails };
  const struct {
    const char* body;
    Outcome outcome;
  } cases[] = {
      {R"([{"username":"alice","id":1}])", Found},
      {R"([{"username":"ALICE","id":1},"junk"])", Found},
      {R"([{"username":"bob","id":2},"junk",{"username":"alice","id":1}])", Fails},
      {R"([{"username":"bob","id":2},{"username":7},{"username":true}])", NotFound},
      {R"([])", NotFound},
      {R"({})", NotFound},
      {R"("")", NotFound},
      {R"({"message":"x"})", Fails},
      {R"("text")", Fails},
      {R"(42)", Fails},
      {R"(true)", Fails},
      {R"(false)", Fails},
      {R"(null)", Fails},
      {R"(not json)", Fails},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    MockServer fresh;
    fresh.on("GET", "/api/v4/users", Reply{200, c.body});
    GitLabSource gitlab({fresh.url() + "///", std::nullopt, std::nullopt});
    switch (c.outcome) {
    case Found:
      EXPECT_EQ(gitlab.get_user("alice").at("id"), 1);
      break;
    case NotFound:
      try {
        gitlab.get_user("o'neil");
        ADD_FAILURE() << "user found";
      } catch (const LookupFailure& failure) {
        EXPECT_STREQ(failure.what(), ("no GitLab user named \"o'neil\" on " + fresh.url()).c_str());
      }
      break;
    case Fails:
      try {
        gitlab.get_user("alice");
        ADD_FAILURE() << "user found";
      } catch (const LookupFailure&) {
        ADD_FAILURE() << "a lookup failure ends with the wrong status";
      } catch (const Failure&) {
      }
      break;
    }
  }
}

TEST_F(GitLabClient, GetUserRefusedIsAnHttpStatusFailure) {
  server.on("GET", "/api/v4/users", Reply{401, R"({"message":"401 Unauthorized"})"});
  GitLabSource gitlab = source();
  EXPECT_THROW(gitlab.get_user("alice"), net::HttpStatusError);
}

TEST_F(GitLabClient, ProjectsAreFetchedOncePerIdFailuresIncluded) {
  server.on("GET", "/api/v4/projects/5", page({{"web_url", "https://x/p"}}));
  server.on("GET", "/api/v4/projects/6", Reply{404, R"({"message":"404 Project Not Found"})"});
  server.on("GET", "/api/v4/projects/7", Reply{200, "not json"});
  server.on("GET",
            "/api/v4/projects/g%2Fp",
            page({{"id", 9}, {"path_with_namespace", "g/p"}, {"web_url", "https://x/g/p"}}));
  Client gitlab = client();

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(gitlab.project(5), json({{"web_url", "https://x/p"}}));
    EXPECT_EQ(gitlab.project(6), json::object());
    EXPECT_EQ(gitlab.project(7), json::object());
    // Only what entries read of a project is kept.
    EXPECT_EQ(gitlab.project("g/p"),
              json({{"path_with_namespace", "g/p"}, {"web_url", "https://x/g/p"}}));
  }
  std::vector<std::string> targets;
  for (const auto& request : server.requests()) {
    targets.push_back(request.target);
  }
  EXPECT_EQ(targets,
            (std::vector<std::string>{"/api/v4/projects/5",
                                      "/api/v4/projects/6",
                                      "/api/v4/projects/7",
                                      "/api/v4/projects/g%2Fp"}));
}

TEST_F(GitLabClient, EventTargetUrlLinksMergeRequestsAndIssues) {
  server.on("GET", "/api/v4/projects/5", page({{"web_url", "W"}}));
  server.on("GET", "/api/v4/projects/6", Reply{404, "{}"});
  server.on("GET", "/api/v4/projects/8", page(json::array({1})));
  server.on("GET", "/api/v4/projects/9", page({{"web_url", nullptr}}));
  const struct {
    json event;
    const char* expected;
  } cases[] = {
      {{{"project_id", 5}, {"target_type", "MergeRequest"}, {"target_iid", 7}},
       "W/-/merge_requests/7"},
      {{{"project_id", 5}, {"target_type", "Issue"}, {"target_iid", 7}}, "W/-/issues/7"},
      {{{"project_id", 5}, {"target_type", "Issue"}, {"target_iid", 0}}, "W/-/issues/0"},
      {{{"project_id", 5}, {"target_type", "Note"}, {"target_iid", 7}}, ""},
      {{{"project_id", 5}, {"target_type", nullptr}, {"target_iid", 7}}, ""},
      {{{"project_id", 5}, {"target_type", "Issue"}, {"target_iid", nullptr}}, ""},
      {{{"project_id", 5}, {"target_type", "Issue"}}, ""},
      {{{"target_type", "Issue"}, {"target_iid", 7}}, ""},
      {{{"project_id", 0}, {"target_type", "Issue"}, {"target_iid", 7}}, ""},
      {{{"project_id", 6}, {"target_type", "Issue"}, {"target_iid", 7}}, ""},
      {{{"project_id", 8}, {"target_type", "Issue"}, {"target_iid", 7}}, ""},
      {{{"project_id", 9}, {"target_type", "Issue"}, {"target_iid", 7}}, ""},
  };
  Client gitlab = client();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event.dump());
    EXPECT_EQ(event_target_url(gitlab, c.event), c.expected);
  }
  std::vector<std::string> paths;
  for (const auto& request : server.requests()) {
    paths.push_back(request.path);
  }
  EXPECT_EQ(
      paths,
      (std::vector<std::string>{
          "/api/v4/projects/5", "/api/v4/projects/6", "/api/v4/projects/8", "/api/v4/projects/9"}));
}

} // namespace
} // namespace plovrin::sources::gitlab
