#include <sources/github/client.hpp>
#include <sources/github/event_stream.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mock.hpp"
#include "sample_week.hpp"

// Its own namespace, as the test files may be built as one.
namespace plovrin::sources::github::event_stream {
namespace {

using nlohmann::json;
using plovrin::testing::MockServer;
using namespace plovrin::testing::github;

TEST(GitHubGraphQLAddress, EnterpriseServerAnswersBesideItsRestRoot) {
  const struct {
    std::string root;
    std::string address;
  } cases[] = {
      {"https://api.github.com", "https://api.github.com/graphql"},
      {"https://ghe.example.com/api/v3", "https://ghe.example.com/api/graphql"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/graphql"},
      {"https://proxy.example.com/github", "https://proxy.example.com/github/graphql"},
      {"https://ghe.example.com/api/v30", "https://ghe.example.com/api/v30/graphql"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(graphql_address(c.root), c.address) << c.root;
  }
}

// A page of `count` events, all at `at`.
json page_of(std::size_t count, const std::string& at) {
  json page = json::array();
  for (std::size_t i = 0; i < count; ++i) {
    page.push_back(event("WatchEvent", "started", at, "octo/tool", json::object()));
  }
  return page;
}

TEST(GitHubEventStream, PagesAreReadUntilTheStartIsPassedTheStreamEndsOrThreeWereRead) {
  const std::string inside = "2020-03-15T00:00:00Z";
  json passing = page_of(99, inside);
  passing.push_back(event("WatchEvent", "started", "2020-03-01T00:00:00Z", "o/r", {}));
  // An event without a time tells nothing of how far back the page goes.
  json undated = page_of(99, inside);
  undated.push_back(json::object());
  const struct {
    std::string name;
    std::vector<json> pages;
    std::size_t requests;
    std::size_t events;
    bool passed_start;
    bool exhausted;
    OptionalDateTime oldest;
  } cases[] = {
      {"empty stream", {}, 1, 0, false, true, std::nullopt},
      {"short first page", {page_of(30, inside)}, 1, 30, false, true, make_datetime(2020, 3, 15)},
      {"full page past the start",
       {passing, page_of(100, inside)},
       1,
       100,
       true,
       false,
       make_datetime(2020, 3, 1)},
      {"full page, then a short one",
       {page_of(100, inside), page_of(5, inside)},
       2,
       105,
       false,
       true,
       make_datetime(2020, 3, 15)},
      {"full page, then nothing", {undated}, 2, 100, false, true, make_datetime(2020, 3, 15)},
      {"three full pages",
       {page_of(100, inside), page_of(100, inside), page_of(100, inside), page_of(100, inside)},
       3,
       300,
       false,
       false,
       make_datetime(2020, 3, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MockServer server;
    route_event_pages(server, "/users/jacquev6/events", c.pages);
    Client client(server.url(), FoundToken{"t0ken", "the --token option"});

    const EventListing listing = client.user_events("jacquev6", SAMPLE_SINCE);

    EXPECT_EQ(server.requests().size(), c.requests);
    EXPECT_EQ(listing.events.size(), c.events);
    EXPECT_EQ(listing.passed_start, c.passed_start);
    EXPECT_EQ(listing.exhausted, c.exhausted);
    EXPECT_EQ(listing.oldest, c.oldest);
  }
}

TEST(GitHubEventStream, ReachesBackWhenItPassedTheStartOrRanOutWithinThirtyDays) {
  const DateTime start = make_datetime(2020, 3, 10);
  const struct {
    std::string name;
    bool passed_start;
    bool exhausted;
    DateTime now;
    bool reaches;
  } cases[] = {
      {"passed the start", true, false, make_datetime(2021, 1, 1), true},
      {"ran out, start thirty days ago", false, true, make_datetime(2020, 4, 9), true},
      {"ran out, start longer ago", false, true, make_datetime(2020, 4, 9, 0, 0, 1), false},
      {"three full pages, start yesterday", false, false, make_datetime(2020, 3, 11), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EventListing listing{.passed_start = c.passed_start, .exhausted = c.exhausted};
    EXPECT_EQ(reaches_back_to(listing, start, c.now), c.reaches);
  }
}

} // namespace
} // namespace plovrin::sources::github::event_stream
