#include <support/commonmark.hpp>
#include <support/four_services.hpp>
#include <support/site_references.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace plovrin::testing {
namespace {

using nlohmann::json;
using ::testing::IsEmpty;

// Titles that GitHub or GitLab would read as references to other items,
// mentions, or addresses to link.
const std::vector<std::string> HOSTILE_TITLES{
    "fixes #12 and o/r#13",
    "thanks @alice",
    "see https://example.org/some_page~x",
    "www.example.org",
    "mail a@b.org",
    "GH-5 and !3",
    "reverts 0123abcd and &4 $5 %6 ~7",
};

// A four-service report whose items carry hostile titles, and whose own
// numbers each service writes its own way.
class MarkdownPaste : public FourServices {
protected:
  MarkdownPaste() {
    json hits = json::array();
    for (std::size_t i = 0; i < HOSTILE_TITLES.size(); ++i) {
      const std::string number = std::to_string(100 + i);
      hits.push_back({{"title", HOSTILE_TITLES[i]},
                      {"number", 100 + i},
                      {"state", "open"},
                      {"html_url", "https://github.com/o/r/pull/" + number},
                      {"repository_url", "https://api.github.com/repos/o/r"},
                      {"created_at", "2024-03-05T10:00:00Z"},
                      {"updated_at", "2024-03-05T10:00:00Z"},
                      {"pull_request", json::object()}});
    }
    github::route_searches(github, {{"authored", github::hits_reply(hits)}});
    json merge_requests = json::array();
    json issues = json::array();
    for (std::size_t i = 0; i < HOSTILE_TITLES.size(); ++i) {
      const std::string iid = std::to_string(7 + i);
      merge_requests.push_back({{"title", HOSTILE_TITLES[i]},
                                {"iid", 7 + i},
                                {"state", "opened"},
                                {"created_at", "2024-03-05T10:00:00Z"},
                                {"web_url", "https://gitlab.example/g/p/-/merge_requests/" + iid},
                                {"references", {{"full", "g/p!" + iid}}}});
      issues.push_back({{"title", HOSTILE_TITLES[i]},
                        {"iid", 7 + i},
                        {"state", "opened"},
                        {"created_at", "2024-03-05T10:00:00Z"},
                        {"updated_at", "2024-03-05T10:00:00Z"},
                        {"web_url", "https://gitlab.example/g/p/-/issues/" + iid},
                        {"references", {{"full", "g/p#" + iid}}}});
    }
    // A push has no address of its own: its title is plain text.
    json events = json::array();
    for (const std::string& title : HOSTILE_TITLES) {
      events.push_back({{"project_id", 5},
                        {"action_name", "pushed to"},
                        {"created_at", "2024-03-05T10:00:00Z"},
                        {"push_data",
                         {{"commit_count", 1},
                          {"ref_type", "branch"},
                          {"ref", "main"},
                          {"commit_to", "0123456789abcdef0123456789abcdef01234567"},
                          {"commit_title", title}}}});
    }
    gitlab.on("GET", "/api/v4/users/7/events", Reply{.body = events.dump()});
    gitlab.on("GET", "/api/v4/projects/5", Reply{.body = R"({"path_with_namespace":"g/p"})"});
    gitlab.on("GET", "/api/v4/merge_requests", Reply{.body = merge_requests.dump()});
    gitlab.on("GET", "/api/v4/issues", Reply{.body = issues.dump()});
    bts.submitted = {1066010};
    bts.bugs = {bts::MockBug(1066010)
                    .set("date", bts::epoch(2024, 3, 5))
                    .set("subject", "fixes #12, thanks @alice, see www.example.org")};
    bts.server().requests();
  }
};

TEST_F(MarkdownPaste, EveryNumberLinksToItsOwnItemAndNothingIsMentioned) {
  const RunResult run = report(all_entries(), {"--format", "markdown"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const MarkdownHtml html = MarkdownHtml::github_flavoured(run.out);

  EXPECT_THAT(site_references(html), IsEmpty()) << run.out;

  // Within an item, a link goes to the item's own address (the title's) or
  // is an address written out in full, linked to itself.
  std::set<std::string> references;
  for (const auto& item : html.all("li")) {
    const auto links = item.select_nodes(".//a");
    if (links.empty()) {
      continue;
    }
    const std::string own = links.first().node().attribute("href").value();
    for (const auto& link : links) {
      const std::string href = link.node().attribute("href").value();
      const std::string text = text_of(link.node());
      EXPECT_TRUE(href == own || href == text) << text << " -> " << href << " in " << own;
      if (href == own && &link != &*links.begin()) {
        references.insert(text + " -> " + href);
      }
    }
  }
  // Each service's own way to name the item, qualified so that it names the
  // same item wherever it is pasted, and written as a link to it.
  for (const char* expected : {"o/r#100 -> https://github.com/o/r/pull/100",
                               "g/p!7 -> https://gitlab.example/g/p/-/merge_requests/7",
                               "g/p#7 -> https://gitlab.example/g/p/-/issues/7"}) {
    EXPECT_TRUE(references.contains(expected)) << expected << "\n" << run.out;
  }
  bool bug_linked = false;
  for (const std::string& reference : references) {
    bug_linked = bug_linked || reference.starts_with("bug 1066010 -> ");
  }
  EXPECT_TRUE(bug_linked) << run.out;
  // The one address written in a title links to exactly itself.
  bool address_linked = false;
  for (const auto& link : html.all("a")) {
    address_linked = address_linked || (std::string(link.attribute("href").value()) ==
                                            "https://example.org/some_page~x" &&
                                        text_of(link) == "https://example.org/some_page~x");
  }
  EXPECT_TRUE(address_linked) << html.html();
}

} // namespace
} // namespace plovrin::testing
