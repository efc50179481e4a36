/*
 * Unit tests of GitHubSource's act sections, run in-process against a mock server: merged pull
 * requests, reviews given, comments, closed issues and commits by repository. collect_sections
 * builds a source whose clock is fixed at SOON_AFTER unless a test passes another instant, then
 * collects one login over the sample window with the chosen sections. The small helpers turn the
 * resulting Findings and the server's request log into strings, counts and lists for comparison.
 * The tests cover which acts fall in the window, what data each entry carries, how often the event
 * stream is read, the warning when the stream does not reach the window's start, and how each
 * failure becomes a warning while the other sections still print.
 */
#include <report/entry_text.hpp>
#include <sources/github/source.hpp>
#include <support/entry_data.hpp>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "mock.hpp"
#include "sample_week.hpp"

// Its own namespace, as the test files may be built as one.
namespace plovrin::sources::github::act_sections {
namespace {

using nlohmann::json;
using plovrin::testing::MockServer;
using plovrin::testing::RecordedRequest;
using plovrin::testing::Reply;
using namespace plovrin::testing::github;

// Path of the login's event stream; stream requests are counted and their page numbers checked
// against it.
const std::string EVENTS = "/users/jacquev6/events";
// Two days after the sample period: the stream still keeps all of it.
const DateTime SOON_AFTER = make_datetime(2020, 3, 25);

// The clock lambda captures now by value, so the source sees one fixed instant however often it
// asks. That instant decides whether the stream's thirty days reach the window's start.
Findings collect_sections(MockServer& server,
                          const std::vector<std::string>& sections,
                          DateTime now = SOON_AFTER,
                          DateTime since = SAMPLE_SINCE) {
  GitHubSource source(
      GitHubOptions{.token = "t0ken", .api_url = server.url() + "/", .now = [now] { return now; }});
  return source.collect({"jacquev6"}, Window{since, SAMPLE_UNTIL}, SectionChoice(sections));
}

// Throws rather than returning something, so a missing section fails the test with its title
// instead of reading past the end.
const Section& section_of(const Findings& report, const std::string& title) {
  for (const Section& section : report.sections) {
    if (section.title == title) {
      return section;
    }
  }
  throw std::runtime_error("no section " + title);
}

// Each entry of the named section rendered with report::entry_text, in the section's order.
std::vector<std::string> entries_of(const Findings& report, const std::string& title) {
  std::vector<std::string> texts;
  for (const ActivityEntry& entry : section_of(report, title).entries) {
    texts.push_back(report::entry_text(entry));
  }
  return texts;
}

std::vector<std::string> titles_of(const Findings& report) {
  std::vector<std::string> titles;
  for (const Section& section : report.sections) {
    titles.push_back(section.title);
  }
  return titles;
}

// Matches method and path only, ignoring query parameters, so every page of the stream counts
// once.
std::size_t count_of(const MockServer& server, const std::string& method, const std::string& path) {
  std::size_t count = 0;
  for (const RecordedRequest& request : server.requests()) {
    count += request.method == method && request.path == path ? 1 : 0;
  }
  return count;
}

// Search queries in the order they were sent; a search with no q shows as an empty string.
std::vector<std::string> searches_of(const MockServer& server) {
  std::vector<std::string> queries;
  for (const RecordedRequest& request : server.requests()) {
    if (request.path == "/search/issues") {
      queries.push_back(request.param("q").value_or(""));
    }
  }
  return queries;
}

// The sample week's two rendered reviews, newest first; tests expect both, or only the first when
// the stream no longer reaches the older one.
const std::vector<std::string> TOOL_REVIEWS = {
    "  [approved] Speed up the parser\n    octo/tool#7 · reviewed 2020-03-22\n"
    "    https://github.com/octo/tool/pull/7",
    "  [changes requested] Old refactoring\n    octo/lib#12 · reviewed 2020-03-19\n"
    "    https://github.com/octo/lib/pull/12",
};

TEST(GitHubActSections, EachSelectsByTheTimeOfTheActItself) {
  MockServer server;
  route_sample_week(server);

  // No default section is chosen, so only these five titles appear, in this order, whatever order
  // they were chosen in.
  const Findings report =
      collect_sections(server, {"merged", "reviews", "comments", "closed", "contributions"});

  EXPECT_EQ(titles_of(report),
            (std::vector<std::string>{"Pull requests merged",
                                      "Reviews given",
                                      "Issues and pull requests commented on",
                                      "Issues closed",
                                      "Commits by repository"}));
  // Opened before the period, merged in it; the merges at either edge are out.
  EXPECT_EQ(entries_of(report, "Pull requests merged"),
            (std::vector<std::string>{
                "  [#21] Add the exporter\n    octo/tool · created 2020-03-01 · merged 2020-03-15\n"
                "    https://github.com/octo/tool/pull/21"}));
  EXPECT_EQ(entries_of(report, "Reviews given"), TOOL_REVIEWS);
  // Edited comments and those outside the period do not count.
  EXPECT_EQ(
      entries_of(report, "Issues and pull requests commented on"),
      (std::vector<std::string>{
          "  [#5] Crash on empty input\n    octo/tool · issue · 2 comments · last 2020-03-20\n"
          "    https://github.com/octo/tool/issues/5",
          "  [#7] Speed up the parser\n"
          "    octo/tool · pull request · 1 comment · last 2020-03-19\n"
          "    https://github.com/octo/tool/pull/7",
          "  [#12] Old refactoring\n"
          "    octo/lib · pull request · 1 comment · last 2020-03-16\n"
          "    https://github.com/octo/lib/pull/12",
      }));
  // Reported long before, closed in the period.
  EXPECT_EQ(entries_of(report, "Issues closed"),
            (std::vector<std::string>{"  [#3] Old bug\n    octo/tool · closed 2020-03-17\n"
                                      "    https://github.com/octo/tool/issues/3"}));
  // One entry per repository with its commit count, "1 commit" singular.
  EXPECT_EQ(
      entries_of(report, "Commits by repository"),
      (std::vector<std::string>{
          "  octo/tool\n    5 commits\n    https://github.com/octo/tool",
          "  octo-org/private-thing\n    1 commit\n    https://github.com/octo-org/private-thing",
      }));
  // No warnings here, while the "all" runs below also warn about the default sections' recorded
  // searches that were cut short.
  EXPECT_TRUE(report.warnings.empty()) << ::testing::PrintToString(report.warnings);
  // Merged pull requests are the only search: reviews, comments and closes come from the stream,
  // and contributions come from the GraphQL request, which searches_of does not list.
  EXPECT_EQ(searches_of(server),
            (std::vector<std::string>{
                "type:pr author:jacquev6 is:merged merged:2020-03-10..2020-03-22"}));
}

TEST(GitHubActSections, EntriesCarryTheFactsOfTheAct) {
  MockServer server;
  route_sample_week(server);

  // "all" also brings the default sections, whose kinds expect_entry_data is given too.
  const Findings report = collect_sections(server, {"all"});

  // Each expected entry names its section and its index there; index 1 of Reviews given is the
  // older review, and the contributions entry sets no date.
  const std::vector<plovrin::testing::ExpectedEntry> expected{
      {"Pull requests merged",
       0,
       {.kind = EntryKind::merge,
        .title = "Add the exporter",
        .url = "https://github.com/octo/tool/pull/21",
        .date = make_datetime(2020, 3, 15, 16),
        .repository = "octo/tool",
        .number = 21,
        .reference = "octo/tool#21",
        .state = "merged",
        .merged = make_datetime(2020, 3, 15, 16)}},
      {"Reviews given",
       1,
       {.kind = EntryKind::review,
        .title = "Old refactoring",
        .url = "https://github.com/octo/lib/pull/12",
        .date = make_datetime(2020, 3, 19, 8),
        .repository = "octo/lib",
        .number = 12,
        .reference = "octo/lib#12",
        .state = "open",
        .vote = "changes requested"}},
      {"Issues and pull requests commented on",
       0,
       {.kind = EntryKind::comment,
        .title = "Crash on empty input",
        .url = "https://github.com/octo/tool/issues/5",
        .date = make_datetime(2020, 3, 20, 10),
        .repository = "octo/tool",
        .number = 5,
        .reference = "octo/tool#5",
        .state = "open",
        .comments = 2}},
      {"Issues closed",
       0,
       {.kind = EntryKind::close,
        .title = "Old bug",
        .url = "https://github.com/octo/tool/issues/3",
        .date = make_datetime(2020, 3, 17, 12),
        .repository = "octo/tool",
        .number = 3,
        .reference = "octo/tool#3",
        .state = "closed",
        .closed = make_datetime(2020, 3, 17, 12)}},
      {"Commits by repository",
       1,
       {.kind = EntryKind::contributions,
        .title = "octo-org/private-thing",
        .url = "https://github.com/octo-org/private-thing",
        .repository = "octo-org/private-thing",
        .commits = 1}},
  };
  // The first list gives the kind each section's entries must have and the second the entries to
  // compare, both in the section order an "all" run produces.
  plovrin::testing::expect_entry_data(
      report,
      {{"Pull requests authored", EntryKind::pull_request},
       {"Pull requests reviewed", EntryKind::pull_request_review},
       {"Issues", EntryKind::issue},
       {"Repositories modified", EntryKind::repository},
       {"Commits pushed", EntryKind::commit},
       {"Pull requests merged", EntryKind::merge},
       {"Reviews given", EntryKind::review},
       {"Issues and pull requests commented on", EntryKind::comment},
       {"Issues closed", EntryKind::close},
       {"Commits by repository", EntryKind::contributions}},
      expected);
}

TEST(GitHubActSections, StreamIsReadOnceForEverySectionDrawnFromIt) {
  // Three full pages that never reach the period's start: the most the
  // stream gives, whichever sections read it.
  json page = json::array();
  for (int i = 0; i < 100; ++i) {
    page.push_back(event("WatchEvent", "started", "2020-03-21T00:00:00Z", "octo/tool", {}));
  }
  // requests is how many stream pages must be fetched. The full-pages case offers four pages yet
  // expects three, so reading stops at three pages of 100, the 300 events the stream keeps. Cases
  // choosing no stream section expect none at all.
  const struct {
    std::vector<std::string> sections;
    std::vector<json> pages;
    std::size_t requests;
  } cases[] = {
      {{"reviews", "comments", "closed"}, {sample_events()}, 1},
      {{"all"}, {sample_events()}, 1},
      {{"closed"}, {sample_events()}, 1},
      {{"reviews", "comments", "closed"}, {page, page, page, page}, 3},
      // Past the start on the first page: no second one.
      {{"reviews", "closed"}, {json::array({page[0], sample_events().back()}), page}, 1},
      {{"merged", "contributions"}, {sample_events()}, 0},
      {{}, {sample_events()}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.sections));
    MockServer server;
    route_recorded_account(server);
    route_event_pages(server, EVENTS, c.pages);
    server.on("POST", "/graphql", json_reply(contributions_answer()));

    collect_sections(server, c.sections);

    // Sections that draw on the stream share one read, so the count is the pages read, not pages
    // times sections.
    EXPECT_EQ(count_of(server, "GET", EVENTS), c.requests);
    std::size_t asked = 0;
    // Pages are asked for in order, numbered from 1 and 100 events each; asked counts the stream
    // requests seen so far.
    for (const RecordedRequest& request : server.requests()) {
      if (request.path == EVENTS) {
        EXPECT_EQ(
            request.query,
            (plovrin::testing::Pairs{{"per_page", "100"}, {"page", std::to_string(++asked)}}));
      }
    }
  }
}

TEST(GitHubActSections, StreamThatDoesNotReachTheStartIsSaidAndCommentsAreSearched) {
  // Shared start and end of the expected warning; each case puts the oldest event's date between
  // them, or "—" when the stream is empty.
  const std::string short_of = "event stream: it keeps 300 events of 30 days at most and does not "
                               "reach back to 2020-03-10 (oldest event ";
  const std::string searched = "; comments were found by search instead, matched by last update";
  const json recent = json::array({sample_events()[1], sample_events()[2]});
  json full = json::array();
  for (int i = 0; i < 100; ++i) {
    full.push_back(sample_events()[2]);
  }
  // now decides how far back the stream's thirty days reach. From SOON_AFTER, 2020-03-25, they go
  // back to 2020-02-24 and cover the 2020-03-10 start; from 2020-04-10 they only reach 2020-03-11,
  // so the same short stream warns in one case only. Three full pages hit the 300-event limit and
  // warn even at SOON_AFTER.
  const struct {
    std::string name;
    std::vector<json> pages;
    DateTime now;
    std::vector<std::string> sections;
    std::string warning; // empty: none
  } cases[] = {
      {"short stream, start in its thirty days", {recent}, SOON_AFTER, {"reviews", "comments"}, ""},
      {"short stream, start older than thirty days",
       {recent},
       make_datetime(2020, 4, 10),
       {"reviews", "comments"},
       short_of + "2020-03-20), so what happened before is missing" + searched},
      {"three full pages, start not reached",
       {full, full, full},
       SOON_AFTER,
       {"comments", "closed"},
       short_of + "2020-03-20), so what happened before is missing" + searched},
      {"no comments chosen, so no search",
       {recent},
       make_datetime(2020, 4, 10),
       {"reviews"},
       short_of + "2020-03-20), so what happened before is missing"},
      {"empty stream",
       {},
       make_datetime(2020, 4, 10),
       {"closed"},
       short_of + "—), so what happened before is missing"},
  };
  // The comment search's hits; the expected entries hold only #5 and #7, so #8 has to be left out
  // once the hits come back.
  const json commented_hits =
      json::array({{{"number", 5},
                    {"title", "Crash on empty input"},
                    {"html_url", "https://github.com/octo/tool/issues/5"},
                    {"repository_url", "https://api.github.com/repos/octo/tool"},
                    {"updated_at", "2020-03-21T10:00:00Z"}},
                   {{"number", 7},
                    {"title", "Speed up the parser"},
                    {"html_url", "https://github.com/octo/tool/pull/7"},
                    {"repository_url", "https://api.github.com/repos/octo/tool"},
                    {"pull_request", {{"merged_at", nullptr}}},
                    {"updated_at", "2020-03-12T10:00:00Z"}},
                   // Updated after the period's end, on its last day as the search counts.
                   {{"number", 8}, {"title", "Later"}, {"updated_at", "2020-03-23T10:00:00Z"}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MockServer server;
    route_recorded_account(server, {{"comments", hits_reply(commented_hits)}});
    route_event_pages(server, EVENTS, c.pages);

    const Findings report = collect_sections(server, c.sections, c.now);

    // A search is expected exactly when the warning ends with the search note, that is, when
    // comments were chosen and the stream fell short.
    const bool searches = !c.warning.empty() && c.warning.ends_with(searched);
    EXPECT_EQ(report.warnings,
              c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    EXPECT_EQ(searches_of(server),
              searches
                  ? std::vector<std::string>{"commenter:jacquev6 updated:2020-03-10..2020-03-22"}
                  : std::vector<std::string>{});
    if (searches) {
      EXPECT_EQ(
          entries_of(report, "Issues and pull requests commented on"),
          (std::vector<std::string>{
              "  [#5] Crash on empty input\n    octo/tool · issue · updated 2020-03-21\n"
              "    https://github.com/octo/tool/issues/5",
              "  [#7] Speed up the parser\n    octo/tool · pull request · updated 2020-03-12\n"
              "    https://github.com/octo/tool/pull/7"}));
    }
    // What the stream holds of the period is still shown.
    if (c.name.starts_with("short stream")) {
      // The 2020-03-19 review is older than the stream's oldest event, of 2020-03-20, so only the
      // 2020-03-22 review is listed.
      EXPECT_EQ(entries_of(report, "Reviews given"), (std::vector<std::string>{TOOL_REVIEWS[0]}));
    }
  }
}

// One failure scenario for an "all" run: the replies the mock gives to the event pages, to the
// GraphQL request and to the merged search, and what the report must then hold.
struct FailureCase {
  std::string name;
  std::vector<Reply> stream; // the answer to each page; the last one repeats
  Reply graphql;
  Reply merged;
  std::vector<std::string> warnings; // a trailing "…" compares the beginning only
  // Entries of merged, reviews, comments, closed and contributions.
  std::vector<std::size_t> counts;
};

TEST(GitHubActSections, FailuresAreWarningsAndTheOtherSectionsStillPrint) {
  Reply not_json;
  not_json.body = "<html>unicorn</html>";
  not_json.content_type = "text/html";
  json recent_page = json::array();
  for (int i = 0; i < 100; ++i) {
    recent_page.push_back(sample_events()[1]);
  }
  const Reply events = json_reply(sample_events());
  const Reply graphql = json_reply(contributions_answer());
  const Reply merged = hits_reply(merged_hits());
  // Entry counts when nothing fails, in the order of FailureCase::counts: merged, reviews,
  // comments, closed, contributions.
  const std::vector<std::size_t> all_found = {1, 2, 3, 1, 2};
  const auto graphql_data = [](const json& data) { return json_reply({{"data", data}}); };
  // A failing or malformed stream empties all three stream sections, even after a good first page,
  // while merged and contributions keep their counts. A skipped element, by contrast, keeps
  // everything else. A failing merged search or GraphQL request empties only its own section, and
  // a null repository leaves the one valid contributions entry.
  const std::vector<FailureCase> cases = {
      {"second page of the stream fails",
       {json_reply(recent_page), json_reply({{"message", "boom"}}, 500)},
       graphql,
       merged,
       {"event stream: HTTP 500"},
       {1, 0, 0, 0, 2}},
      {"stream that is not a list",
       {json_reply({{"message", "Not Found"}})},
       graphql,
       merged,
       {"event stream: UnexpectedResponse: expected a list of events, got object"},
       {1, 0, 0, 0, 2}},
      {"stream with an element that is not an object",
       {json_reply([&] {
         // The sample events with a bare number appended, an element that is not an object.
         json page = sample_events();
         page.push_back(7);
         return page;
       }())},
       graphql,
       merged,
       {"event stream: skipped an element that is not an object"},
       all_found},
      {"merged search fails",
       {events},
       graphql,
       json_reply({{"message", "boom"}}, 500),
       {"PRs merged: HTTP 500"},
       {0, 2, 3, 1, 2}},
      {"GraphQL errors",
       {events},
       json_reply({{"data", {{"user", nullptr}}},
                   {"errors",
                    {{{"type", "NOT_FOUND"},
                      {"message", "Could not resolve to a User with the login of 'jacquev6'."}}}}}),
       merged,
       {"contributions: UnexpectedResponse: Could not resolve to a User with the login of "
        "'jacquev6'."},
       {1, 2, 3, 1, 0}},
      {"GraphQL errors without a message",
       {events},
       json_reply({{"errors", {"odd"}}}),
       merged,
       {"contributions: UnexpectedResponse: the GraphQL answer holds errors"},
       {1, 2, 3, 1, 0}},
      {"GraphQL answer that is not JSON",
       {events},
       not_json,
       merged,
       {"contributions: JSONDecodeError: …"},
       {1, 2, 3, 1, 0}},
      {"GraphQL refused",
       {events},
       json_reply({{"message", "Bad credentials"}}, 401),
       merged,
       {"contributions: HTTP 401"},
       {1, 2, 3, 1, 0}},
      {"GraphQL answer that is not an object",
       {events},
       json_reply(json::array()),
       merged,
       {"contributions: UnexpectedResponse: expected a GraphQL answer object, got array"},
       {1, 2, 3, 1, 0}},
      {"GraphQL answer without data",
       {events},
       json_reply({{"errors", json::array()}}),
       merged,
       {"contributions: UnexpectedResponse: the GraphQL answer holds no data"},
       {1, 2, 3, 1, 0}},
      {"no such user, no errors",
       {events},
       graphql_data({{"user", nullptr}}),
       merged,
       {"contributions: UnexpectedResponse: the GraphQL answer holds no such user"},
       {1, 2, 3, 1, 0}},
      {"repositories that are not a list",
       {events},
       graphql_data(
           {{"user", {{"contributionsCollection", {{"commitContributionsByRepository", 3}}}}}}),
       merged,
       {"contributions: UnexpectedResponse: expected a list of repositories in the GraphQL "
        "answer, got number"},
       {1, 2, 3, 1, 0}},
      {"repository that is not an object",
       {events},
       graphql_data({{"user",
                      {{"contributionsCollection",
                        {{"commitContributionsByRepository",
                          {contributions_answer()["data"]["user"]["contributionsCollection"]
                                                 ["commitContributionsByRepository"][0],
                           nullptr}}}}}}}),
       merged,
       {"contributions: skipped an element that is not an object"},
       {1, 2, 3, 1, 1}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    MockServer server;
    route_recorded_account(server, {{"merged", c.merged}});
    server.on_sequence("GET", EVENTS, c.stream);
    server.on("POST", "/graphql", c.graphql);

    const Findings report = collect_sections(server, {"all"});

    // The recorded searches that were cut short are said after the failures.
    std::vector<std::string> warnings = c.warnings;
    warnings.push_back("PRs reviewed: showing 5 of 1370 (first page only)");
    warnings.push_back("issues (commented): showing 5 of 553 (first page only)");
    // The sizes are asserted first so the index loop below stays in bounds.
    ASSERT_EQ(report.warnings.size(), warnings.size()) << ::testing::PrintToString(report.warnings);
    for (std::size_t i = 0; i < warnings.size(); ++i) {
      // An expected warning ending in "…" is compared by prefix, with the ellipsis cut off by its
      // byte length, so only the part before it must match.
      if (warnings[i].ends_with("…")) {
        EXPECT_TRUE(report.warnings[i].starts_with(
            warnings[i].substr(0, warnings[i].size() - std::string("…").size())))
            << report.warnings[i];
      } else {
        EXPECT_EQ(report.warnings[i], warnings[i]);
      }
    }
    std::vector<std::size_t> counts;
    for (const char* title : {"Pull requests merged",
                              "Reviews given",
                              "Issues and pull requests commented on",
                              "Issues closed",
                              "Commits by repository"}) {
      counts.push_back(section_of(report, title).entries.size());
    }
    EXPECT_EQ(counts, c.counts);
    // The default sections are all there.
    EXPECT_EQ(section_of(report, "Commits pushed").entries.size(), 7u);
  }
}

TEST(GitHubActSections, ContributionsAreOneGraphQLRequestWhoseValuesAreVariables) {
  const struct {
    std::string root; // below the mock's address
    std::string graphql_path;
  } cases[] = {
      {"/", "/graphql"},
      // GitHub Enterprise Server: REST below /api/v3, GraphQL at /api/graphql.
      {"/api/v3", "/api/graphql"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    MockServer server;
    server.on("POST", c.graphql_path, json_reply(contributions_answer()));
    // The root is appended to the mock's address as given, so the GraphQL path has to be derived
    // from the REST root: /graphql for the plain root, /api/graphql below /api/v3.
    GitHubSource source(GitHubOptions{.token = "t0ken", .api_url = server.url() + c.root});

    const Findings report = source.collect(
        {"jacquev6"}, Window{SAMPLE_SINCE, SAMPLE_UNTIL}, SectionChoice({"contributions"}));

    EXPECT_EQ(section_of(report, "Commits by repository").entries.size(), 2u);
    EXPECT_TRUE(report.warnings.empty()) << ::testing::PrintToString(report.warnings);
    const std::vector<RecordedRequest> requests = server.requests();
    // Choosing contributions alone makes exactly one request and nothing else.
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, c.graphql_path);
    EXPECT_EQ(request.header("Authorization"), "Bearer t0ken");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    const json body = json::parse(request.body);
    // The login and the window's bounds travel as variables, to being the window's end,
    // 2020-03-23T00:00:00Z; the query text must not contain the login itself.
    EXPECT_EQ(body["variables"],
              (json{{"login", "jacquev6"},
                    {"from", "2020-03-10T00:00:00Z"},
                    {"to", "2020-03-23T00:00:00Z"}}));
    const std::string query = body["query"].get<std::string>();
    EXPECT_NE(query.find("contributionsCollection(from: $from, to: $to)"), std::string::npos);
    EXPECT_NE(query.find("commitContributionsByRepository(maxRepositories: 100)"),
              std::string::npos);
    EXPECT_EQ(query.find("jacquev6"), std::string::npos);
  }
}

TEST(GitHubActSections, ReviewsShowTheirStateInWords) {
  const struct {
    json review;
    std::string vote;
  } cases[] = {
      {{{"state", "approved"}}, "approved"},
      {{{"state", "changes_requested"}}, "changes requested"},
      {{{"state", "COMMENTED"}}, "commented"},
      {{{"state", "dismissed"}}, "dismissed"},
      {json::object(), "unknown"},
  };
  // A state is lower-cased and its underscores become spaces, whatever case it arrives in, so
  // COMMENTED reads "commented"; a review without a state reads "unknown".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vote);
    MockServer server;
    json payload = {{"review", c.review},
                    {"pull_request", item("octo/tool", 7, "Speed up the parser", true)}};
    route_event_pages(
        server,
        EVENTS,
        {json::array({event(
            "PullRequestReviewEvent", "created", "2020-03-12T00:00:00Z", "octo/tool", payload)})});

    const Findings report = collect_sections(server, {"reviews"});

    const std::vector<ActivityEntry>& entries = section_of(report, "Reviews given").entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data.vote, c.vote);
    // The vote also opens the entry's first fact, in brackets before the title.
    EXPECT_EQ(entries[0].lines()[0].facts[0], "[" + c.vote + "] Speed up the parser");
  }
}

TEST(GitHubActSections, EventsThatCarryLittleStillGiveTheirEntry) {
  // The stream may leave out a pull request's title and address; the
  // review's own address and the repository stand in.
  MockServer server;
  route_event_pages(
      server,
      EVENTS,
      {json::array(
          {event("PullRequestReviewEvent",
                 "created",
                 "2020-03-12T00:00:00Z",
                 "octo/tool",
                 {{"review",
                   {{"state", "approved"},
                    {"html_url", "https://github.com/octo/tool/pull/7#pullrequestreview-1"}}},
                  {"pull_request", {{"number", 7}}}}),
           event("IssuesEvent", "closed", "2020-03-11T00:00:00Z", "octo/tool", json::object()),
           event("IssueCommentEvent",
                 "created",
                 "2020-03-11T00:00:00Z",
                 "octo/tool",
                 {{"issue", {{"number", 4}}}})})});

  const Findings report = collect_sections(server, {"reviews", "comments", "closed"});

  // With no pull request title the entry reads "(untitled)", and the review's own html_url,
  // fragment included, serves as the address.
  EXPECT_EQ(
      entries_of(report, "Reviews given"),
      (std::vector<std::string>{"  [approved] (untitled)\n    octo/tool#7 · reviewed 2020-03-12\n"
                                "    https://github.com/octo/tool/pull/7#pullrequestreview-1"}));
  // A close whose payload has no issue still gives an entry: an empty number after "#", no title
  // and an empty address line.
  EXPECT_EQ(
      entries_of(report, "Issues closed"),
      (std::vector<std::string>{"  [#] (untitled)\n    octo/tool · closed 2020-03-11\n    "}));
  // No comment time: the event's.
  EXPECT_EQ(entries_of(report, "Issues and pull requests commented on"),
            (std::vector<std::string>{
                "  [#4] (untitled)\n    octo/tool · issue · 1 comment · last 2020-03-11\n    "}));
}

} // namespace
} // namespace plovrin::sources::github::act_sections
