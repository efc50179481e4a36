/*
 * Exercises the web-service client against a loopback MockServer. It covers person lookup, how
 * operation arguments are encoded into the query, following next_collection_link pages only within
 * the service root, refusing malformed pages, date filtering of merge proposals, the +git
 * endpoint, and the read-ahead of collections and single objects. Each test registers canned
 * replies or handlers on the fixture's server, drives the WebService rooted at that server, and
 * checks both the returned resources and the requests the server recorded.
 */
#include <net/errors.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/launchpad/operations.hpp>
#include <sources/launchpad/readers.hpp>
#include <support/mock_server.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace plovrin::sources::launchpad {
namespace {

using nlohmann::json;
using plovrin::testing::Handler;
using plovrin::testing::MockServer;
using plovrin::testing::RecordedRequest;
using plovrin::testing::Reply;

// Builds one collection page body: start is fixed at 0, entries are the given ones, and
// next_collection_link is present only when next is set.
std::string page(const json& entries, const std::optional<std::string>& next = std::nullopt) {
  json body{{"start", 0}, {"entries", entries}};
  if (next) {
    body["next_collection_link"] = *next;
  }
  return body.dump();
}

// Every test gets a fresh server and a WebService whose root resolves under that server's URL,
// with an empty token and secret. api() therefore yields the same URLs the client reports as
// resource locations.
class LaunchpadWebService : public ::testing::Test {
protected:
  std::string api(const std::string& path) const { return server.url() + "/devel/" + path; }

  MockServer server;
  WebService lp{resolve_service_root("production", server.url() + "/"),
                AccessToken{"plovrin", "", ""}};
};

TEST_F(LaunchpadWebService, PersonLookup) {
  server.on("GET", "/devel/~jdoe", Reply{.body = R"({"name": "jdoe"})"});
  // The name o'neil/x must reach the server as a single path segment, with the apostrophe sent as
  // %27 and the slash as %2F.
  server.on("GET", "/devel/~o%27neil%2Fx", Reply{.body = R"({"name": "o'neil"})"});
  server.on("GET", "/devel/~broken", Reply{.status = 503, .body = "Unavailable"});

  const auto jdoe = lp.person("jdoe");
  ASSERT_TRUE(jdoe);
  EXPECT_EQ(text_attribute(*jdoe, "name"), "jdoe");
  EXPECT_EQ(jdoe->location(), api("~jdoe"));
  EXPECT_EQ(text_attribute(*lp.person("o'neil/x"), "name"), "o'neil");
  // An unregistered path gives an empty result, while the 503 on ~broken is thrown as
  // HttpStatusError rather than treated as absent.
  EXPECT_FALSE(lp.person("nobody"));
  EXPECT_THROW(lp.person("broken"), net::HttpStatusError);
}

TEST_F(LaunchpadWebService, ArgumentsGoOutAsJson) {
  server.on("GET", "/devel/~jdoe", Reply{.body = page(json::array())});
  const Resource person(json::object(), api("~jdoe"), lp);

  lp.call(person,
          "searchTasks",
          {{"created_since", "2024-03-03T00:00:00"},
           {"created_before", "2024-03-11T00:00:00.500000"},
           {"modified_since", "2024-03-03T00:00:00Z"},
           {"modified_since_date", "2024-03-03T02:00:00+02:00"},
           {"search_text", "Won't ~ é/x"},
           {"status", json::array({"New", "Fix Released"})},
           {"assignee", nullptr},
           {"has_patch", true}});

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& sent = requests[0];
  const std::vector<std::pair<std::string, std::string>> expected{
      {"ws.op", "searchTasks"},
      {"created_since", R"("2024-03-03T00:00:00+00:00")"},
      {"created_before", R"("2024-03-11T00:00:00.500000+00:00")"},
      {"modified_since", R"("2024-03-03T00:00:00Z")"},
      {"modified_since_date", R"("2024-03-03T02:00:00+02:00")"},
      {"search_text", R"("Won't ~ \u00e9/x")"},
      {"status", R"(["New","Fix Released"])"},
      {"assignee", "null"},
      {"has_patch", "true"},
      {"ws.size", "300"},
  };
  EXPECT_EQ(sent.query, expected);
  EXPECT_EQ(sent.header("Accept"), "application/json");
}

TEST_F(LaunchpadWebService, ReadsEveryPageByItsNextLink) {
  // The next links carry a memo parameter the client never built itself, so matching them in the
  // recorded targets proves each link is requested verbatim.
  const std::string second = api("~jdoe?ws.op=getRequestedReviews&memo=1&ws.start=1");
  const std::string third = api("~jdoe?ws.op=getRequestedReviews&memo=2&ws.start=2");
  // The handler chooses the page by ws.start: 0 gives entry 1, 1 gives entries 2 and 3, and
  // anything else gives entry 4 with no next link.
  server.on("GET", "/devel/~jdoe", Handler([&](const RecordedRequest& request) {
              const std::string start = request.param("ws.start").value_or("0");
              if (start == "0") {
                return Reply{.body = page(json::array({{{"n", 1}}}), second)};
              }
              if (start == "1") {
                return Reply{.body = page(json::array({{{"n", 2}}, {{"n", 3}}}), third)};
              }
              return Reply{.body = page(json::array({{{"n", 4}}}))};
            }));
  const Resource person(json::object(), api("~jdoe"), lp);

  const auto entries = lp.call(person, "getRequestedReviews", {});

  std::vector<std::optional<long long>> numbers;
  for (const Resource& item : entries) {
    numbers.push_back(number_attribute(item, "n"));
  }
  EXPECT_EQ(numbers, (std::vector<std::optional<long long>>{1, 2, 3, 4}));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  // Only the first request is composed by the client, with ws.size=300. The later two are the
  // served links exactly as given, without ws.size.
  EXPECT_EQ(requests[0].target, "/devel/~jdoe?ws.op=getRequestedReviews&ws.size=300");
  EXPECT_EQ(requests[1].target, "/devel/~jdoe?ws.op=getRequestedReviews&memo=1&ws.start=1");
  EXPECT_EQ(requests[2].target, "/devel/~jdoe?ws.op=getRequestedReviews&memo=2&ws.start=2");
}

TEST_F(LaunchpadWebService, NeverFollowsANextLinkElsewhere) {
  MockServer elsewhere;
  elsewhere.on("GET", "/devel/~jdoe", Reply{.body = page(json::array())});
  // Three next links that must be refused: another server's port, this server's port under a
  // different host name, and a bare relative path.
  const std::string other_port = elsewhere.url() + "/devel/~jdoe?ws.start=1";
  const std::string other_host =
      "http://localhost:" + std::to_string(server.port()) + "/devel/~jdoe?ws.start=1";
  const Resource person(json::object(), api("~jdoe"), lp);

  for (const std::string& next : {other_port, other_host, std::string("/devel/~jdoe?ws.start=1")}) {
    SCOPED_TRACE(next);
    server.on("GET", "/devel/~jdoe", Reply{.body = page(json::array({{{"n", 1}}}), next)});
    try {
      lp.call(person, "searchTasks", {});
      FAIL() << "a link away from the service root was followed";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), "ForeignLink");
    }
  }
  // The refusal happens before any request is made, so the other server records nothing.
  EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(LaunchpadWebService, BadPagesFailTheQuery) {
  const Resource person(json::object(), api("~jdoe"), lp);
  // The self-linking page points back at ws.start=0, the page just read, and must throw rather
  // than be read again.
  const std::vector<std::pair<std::string, Reply>> cases{
      {"not JSON", Reply{.body = "<html>"}},
      {"no entries", Reply{.body = R"({"start": 0})"}},
      {"a page that links to itself",
       Reply{.body = page(json::array(), api("~jdoe?ws.op=searchTasks&ws.start=0"))}},
      {"error answer", Reply{.status = 400, .body = "status: Invalid value"}},
  };
  for (const auto& [what, reply] : cases) {
    SCOPED_TRACE(what);
    server.on("GET", "/devel/~jdoe", reply);
    EXPECT_THROW(lp.call(person, "searchTasks", {}), Failure);
  }
}

TEST_F(LaunchpadWebService, MergeProposalsAreKeptByCreationDate) {
  // The window runs from 2024-03-03T00:00 up to 2024-03-11T00:00 in UTC. Proposal 1 is one
  // microsecond early and is dropped. Proposal 2 sits on the lower bound and is kept. Proposal 3
  // is 2024-03-10T23:00Z and is kept. Proposal 4 equals the upper bound and is dropped. Proposals
  // 5 and 6 have no date and are kept.
  const json proposals = json::array({
      {{"n", 1}, {"date_created", "2024-03-02T23:59:59.999999+00:00"}},
      {{"n", 2}, {"date_created", "2024-03-03T00:00:00+00:00"}},
      {{"n", 3}, {"date_created", "2024-03-11T01:00:00+02:00"}},
      {{"n", 4}, {"date_created", "2024-03-11T00:00:00Z"}},
      {{"n", 5}},
      {{"n", 6}, {"date_created", nullptr}},
  });
  server.on("GET", "/devel/~jdoe", Reply{.body = page(proposals)});
  const Resource person(json::object(), api("~jdoe"), lp);

  const auto kept = get_merge_proposals(lp,
                                        person,
                                        {{"created_since", "2024-03-03T00:00:00"},
                                         {"created_before", "2024-03-11T00:00:00"},
                                         {"status", json::array({"Merged"})}});

  std::vector<std::optional<long long>> numbers;
  for (const Resource& item : kept) {
    numbers.push_back(number_attribute(item, "n"));
  }
  EXPECT_EQ(numbers, (std::vector<std::optional<long long>>{2, 3, 5, 6}));
}

TEST_F(LaunchpadWebService, GitRepositoriesLiveBelowPlusGit) {
  server.on("GET", "/devel/+git", Reply{.body = page(json::array({{{"name", "hello"}}}))});
  const auto found = get_repositories(lp, {{"target", api("~jdoe")}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(text_attribute(found[0], "name"), "hello");
  // The target argument is JSON-encoded like any other, so the person URL goes out wrapped in
  // double quotes.
  EXPECT_EQ(server.requests()[0].param("target"), "\"" + api("~jdoe") + "\"");
}

} // namespace
} // namespace plovrin::sources::launchpad

namespace plovrin::sources::launchpad {
namespace {

// Pages of two entries below `path`, reached by ws.start, telling `total`
// (which may promise more than there is) and linking to the next while
// `entries` has more.
Handler offset_pages(const MockServer& server, const std::string& path, int entries, int total) {
  // The handler holds server by reference, so the MockServer must outlive it. ws.start picks the
  // slice from start up to start+2, capped at entries. For example, five entries at start 4 give
  // only index 4 and no next link.
  return [&server, path, entries, total](const RecordedRequest& request) {
    const int start = std::stoi(request.param("ws.start").value_or("0"));
    json body{{"start", start}, {"total_size", total}, {"entries", json::array()}};
    for (int index = start; index < std::min(start + 2, entries); ++index) {
      body["entries"].push_back({{"n", path + " " + std::to_string(index)}});
    }
    if (start + 2 < entries) {
      const std::string next = std::to_string(start + 2);
      // The next link is absolute on this same server and repeats the path with memo and
      // ws.size=2, as the service's own links do.
      body["next_collection_link"] =
          server.url() + path + "?memo=" + next + "&ws.size=2&ws.start=" + next;
    }
    return Reply{.body = body.dump()};
  };
}

// A missing n becomes "?" so that an entry read wrongly shows up in the comparison instead of
// vanishing.
std::vector<std::string> names_of(const std::vector<Resource>& entries) {
  std::vector<std::string> names;
  for (const Resource& entry : entries) {
    names.push_back(text_attribute(entry, "n").value_or("?"));
  }
  return names;
}

TEST_F(LaunchpadWebService, CollectionsReadAheadTogetherGiveWhatReadingThemWouldGive) {
  // Seven entries told as seven; five told as nine, so the pages announced
  // beyond the third are never reached; three told as nothing at all.
  server.on("GET", "/devel/a", offset_pages(server, "/devel/a", 7, 7));
  server.on("GET", "/devel/b", offset_pages(server, "/devel/b", 5, 9));
  // c serves the same pages with total_size removed, so its later pages can only be found by
  // following each next link in turn.
  server.on("GET", "/devel/c", Handler([this](const RecordedRequest& request) {
              json body = json::parse(offset_pages(server, "/devel/c", 3, 3)(request).body);
              body.erase("total_size");
              return Reply{.body = body.dump()};
            }));
  server.on("GET", "/devel/broken", Reply{.status = 500, .body = "down"});
  const std::vector<std::string> wanted = {api("a"), api("b"), api("c"), api("broken")};

  std::map<std::string, std::vector<std::string>> one_by_one;
  for (const std::string& url : {api("a"), api("b"), api("c")}) {
    one_by_one[url] = names_of(lp.collection(url));
  }
  EXPECT_EQ(one_by_one[api("a")].size(), 7U);
  EXPECT_EQ(one_by_one[api("b")].size(), 5U);
  EXPECT_EQ(one_by_one[api("c")].size(), 3U);
  // The requests spent so far; everything sent after this point is charged to the read-ahead.
  const std::size_t sent_one_by_one = server.requests().size();

  // All four are read ahead at once, including the broken one, before any of them is read.
  lp.collections_ahead(wanted);
  const std::size_t sent_ahead = server.requests().size() - sent_one_by_one;
  for (const std::string& url : {api("a"), api("b"), api("c")}) {
    EXPECT_EQ(names_of(lp.collection(url)), one_by_one[url]) << url;
  }
  EXPECT_THROW(lp.collection(api("broken")), net::HttpStatusError);
  // Read ahead, the collections cost no request when they are read; the
  // failed one fails once, and is asked for again after that.
  EXPECT_EQ(server.requests().size() - sent_one_by_one, sent_ahead);
  EXPECT_THROW(lp.collection(api("broken")), net::HttpStatusError);
  EXPECT_EQ(server.requests().size() - sent_one_by_one, sent_ahead + 1);
  // Every page announced is asked for, b's two beyond its last too (and left
  // unread); c's pages one after the other; the broken one once.
  EXPECT_EQ(sent_ahead, 4U + 5U + 2U + 1U);
}

TEST_F(LaunchpadWebService, ObjectsReadAheadAreFetchedOnceAndTheirFailuresKept) {
  server.on("GET", "/devel/bugs/1", Reply{.body = R"({"title": "one"})"});
  server.on("GET", "/devel/bugs/2", Reply{.status = 503, .body = "busy"});
  // The list repeats bugs/1 and includes a URL away from the service root. Only two requests
  // result, so the duplicate is fetched once and the foreign URL not at all.
  lp.read_ahead({api("bugs/1"), api("bugs/2"), api("bugs/1"), "https://elsewhere.example/x"});
  EXPECT_EQ(server.requests().size(), 2U);
  ASSERT_TRUE(lp.already_read(api("bugs/1")));
  // A failed read is held for the next fetch but does not count as already read.
  EXPECT_FALSE(lp.already_read(api("bugs/2")));

  EXPECT_EQ(text_attribute(lp.fetch(api("bugs/1")), "title"), "one");
  EXPECT_THROW(lp.fetch(api("bugs/2")), net::HttpStatusError);
  // The foreign URL fails only when it is fetched, and still sends no request.
  EXPECT_THROW(lp.fetch("https://elsewhere.example/x"), Failure);
  EXPECT_EQ(server.requests().size(), 2U);
  // The failure was given once; the next fetch asks again.
  EXPECT_THROW(lp.fetch(api("bugs/2")), net::HttpStatusError);
  EXPECT_EQ(server.requests().size(), 3U);
}

} // namespace
} // namespace plovrin::sources::launchpad
