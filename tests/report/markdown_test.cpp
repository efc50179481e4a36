/*
 * Pins down the Markdown rendering of an activity report. It covers the exact text for a sample
 * report, how a CommonMark parser reads it, and which addresses become links. It also checks that
 * service-supplied text shows literally and refers to nothing when pasted into GitHub or GitLab.
 * sample_report gives one section with three different entries, an empty section, two warnings and
 * a note; tests then swap in the parts they probe. MarkdownHtml parses the text to HTML, and the
 * checks walk its elements.
 */
#include <report/markdown.hpp>
#include <report/sample_report.hpp>
#include <support/commonmark.hpp>
#include <support/site_references.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::report {
namespace {

using ::testing::ElementsAre;
using testing::MarkdownHtml;
using testing::read_text_of;
using testing::text_of;

// The headline and its second-line address differ from the title and url, so the output shows
// which the renderer uses. A non-empty title wins, and the headline address never appears in the
// expected text.
ActivityEntry entry(std::string title, std::optional<std::string> url) {
  ActivityEntry made{{"headline of " + title, "https://text.example/only"}};
  made.data.title = std::move(title);
  made.data.url = std::move(url);
  return made;
}

ActivityReport sample_report() {
  ActivityReport report = empty_report("github", "alice");
  ActivityEntry pull = entry("Fix the parser", "https://github.com/o/r/pull/7");
  pull.data.kind = EntryKind::pull_request;
  pull.data.repository = "o/r";
  pull.data.number = 7;
  pull.data.reference = "o/r#7";
  pull.data.state = "merged";
  pull.data.date = make_datetime(2024, 1, 3, 10, 30);
  ActivityEntry push = entry("main", "https://gitlab.example/o/r/-/commits/main");
  push.data.kind = EntryKind::push;
  push.data.branch = "main";
  push.data.sha = "0123456789abcdef0123456789abcdef01234567";
  push.data.commits = 3;
  ActivityEntry review = entry("Land it", "https://code.launchpad.net/~a/b/+merge/1");
  review.data.kind = EntryKind::review;
  review.data.reviewer = "bob";
  review.data.vote = "Approve";
  review.data.roles = {"assigned", "reported"};
  report.sections = {
      Section{"Pull requests authored", {pull, push, review}},
      Section{"Issues", {}},
  };
  report.warnings = {"first: HTTP 403 (rate limited)", "second: refused"};
  report.note = "Note: commit history is not shown.";
  return report;
}

TEST(Markdown, ReportLayout) {
  const ActivityReport report = sample_report();
  EXPECT_EQ(markdown_report(report),
            "## github — alice\n"
            "\n"
            "Period: 2024-01-01 .. 2024-01-07 (UTC, inclusive)\n"
            "\n"
            "### Pull requests authored (3)\n"
            "\n"
            "- [Fix the parser](<https://github.com/o/r/pull/7>) — "
            "[o/r\\#7](<https://github.com/o/r/pull/7>) · merged · 2024-01-03\n"
            "- [main](<https://gitlab.example/o/r/-/commits/main>) — branch main · 012345\u2060"
            "6 · 3 commits\n"
            "- [Land it](<https://code.launchpad.net/~a/b/+merge/1>) — assigned/reported · "
            "reviewer bob · vote Approve\n"
            "\n"
            "### Issues (0)\n"
            "\n"
            "_none_\n"
            "\n"
            "### Warnings\n"
            "\n"
            "- first: HTTP 403 (rate limited)\n"
            "- second: refused\n"
            "\n"
            "Note: commit history is not shown.");
}

TEST(Markdown, CommonMarkReadsHeadingsItemsLinksAndNote) {
  const MarkdownHtml html(markdown_report(sample_report()));

  const auto h2 = html.all("h2");
  ASSERT_EQ(h2.size(), 1u);
  EXPECT_EQ(text_of(h2[0]), "github — alice");
  std::vector<std::string> h3;
  for (const auto& heading : html.all("h3")) {
    h3.push_back(text_of(heading));
  }
  EXPECT_THAT(h3, ElementsAre("Pull requests authored (3)", "Issues (0)", "Warnings"));

  // There are only two lists because the empty Issues section renders as a paragraph, not a list.
  const auto lists = html.all("ul");
  ASSERT_EQ(lists.size(), 2u);
  std::vector<std::string> entries;
  for (const auto& item : lists[0].children("li")) {
    entries.push_back(read_text_of(item));
  }
  // Read back as item text, the sha shows as the plain 0123456.
  EXPECT_THAT(entries,
              ElementsAre("Fix the parser — o/r#7 · merged · 2024-01-03",
                          "main — branch main · 0123456 · 3 commits",
                          "Land it — assigned/reported · reviewer bob · vote Approve"));
  std::vector<std::string> links;
  for (const auto& link : html.all("a")) {
    links.push_back(link.attribute("href").value());
  }
  // The pull request links twice, from its title and from its reference.
  EXPECT_THAT(links,
              ElementsAre("https://github.com/o/r/pull/7",
                          "https://github.com/o/r/pull/7",
                          "https://gitlab.example/o/r/-/commits/main",
                          "https://code.launchpad.net/~a/b/+merge/1"));
  std::vector<std::string> warnings;
  for (const auto& item : lists[1].children("li")) {
    warnings.push_back(text_of(item));
  }
  EXPECT_THAT(warnings, ElementsAre("first: HTTP 403 (rate limited)", "second: refused"));

  std::vector<std::string> paragraphs;
  for (const auto& paragraph : html.body().children("p")) {
    paragraphs.push_back(text_of(paragraph));
  }
  EXPECT_THAT(paragraphs,
              ElementsAre("Period: 2024-01-01 .. 2024-01-07 (UTC, inclusive)",
                          "none",
                          "Note: commit history is not shown."));
  // The only emphasis is the _none_ of the empty section.
  EXPECT_EQ(html.all("em").size(), 1u); // _none_
  EXPECT_EQ(text_of(html.all("em")[0]), "none");
}

TEST(Markdown, NoWarningsNoNoteNoSections) {
  ActivityReport report = sample_report();
  report.sections.clear();
  report.warnings.clear();
  report.note = "";
  // With nothing else to show, the report ends right after the Period line, with no trailing line
  // break.
  EXPECT_EQ(markdown_report(report),
            "## github — alice\n\nPeriod: 2024-01-01 .. 2024-01-07 (UTC, inclusive)");
}

TEST(Markdown, OnlyWebAddressesBecomeLinks) {
  // Only http and https addresses, in any letter case, become links. Any other address or a
  // relative path is printed as text after " — ", and no address gives no link. A linked address
  // percent-escapes blanks, '<', '>', '\', '[', ']', newlines and non-ASCII bytes, while '&', '('
  // and ')' stay as written.
  const struct {
    std::optional<std::string> url;
    std::string item_text;
    std::optional<std::string> href;
  } cases[] = {
      {"https://example.org/a", "T", "https://example.org/a"},
      {"HTTP://Example.org/a", "T", "HTTP://Example.org/a"},
      {"javascript:alert(1)", "T — javascript:alert(1)", std::nullopt},
      {"JavaScript:alert(1)//http://x", "T — JavaScript:alert(1)//http://x", std::nullopt},
      {"data:text/html,<script>alert(1)</script>",
       "T — data:text/html,<script>alert(1)</script>",
       std::nullopt},
      {"ftp://example.org/f", "T — ftp://example.org/f", std::nullopt},
      {"/relative/path", "T — /relative/path", std::nullopt},
      {std::nullopt, "T", std::nullopt},
      // Characters that would end or change the destination stay in the address.
      {"https://example.org/a b<c>&amp;d\\e(f)g?q=1&r=[2]",
       "T",
       "https://example.org/a%20b%3Cc%3E&amp;d%5Ce(f)g?q=1&r=%5B2%5D"},
      {"https://example.org/é\n)x", "T", "https://example.org/%C3%A9%0A)x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.value_or("(none)"));
    ActivityReport report = sample_report();
    report.sections = {Section{"S", {entry("T", c.url)}}};
    const MarkdownHtml html(markdown_report(report));
    const auto items = html.all("li");
    // sample_report's two warnings stay in place, so the entry is the first of three items.
    ASSERT_EQ(items.size(), 3u); // the entry and the two warnings
    EXPECT_EQ(read_text_of(items[0]), c.item_text);
    const auto links = html.all("a");
    if (c.href) {
      ASSERT_EQ(links.size(), 1u);
      EXPECT_EQ(std::string(links[0].attribute("href").value()), *c.href);
      EXPECT_EQ(read_text_of(links[0]), "T");
    } else {
      EXPECT_TRUE(links.empty()) << html.html();
    }
    EXPECT_TRUE(html.all("script").empty());
  }
}

TEST(Markdown, ServiceTextsRenderLiterally) {
  // Each text goes into the user name, a linked and an unlinked entry title, a warning and the
  // note. All must read back as written, except that a line break, or a carriage return with a
  // line break, shows as one blank.
  const struct {
    const char* name;
    std::string text;
    std::string shown; // empty: the text itself
  } cases[] = {
      {"emphasis", "**bold** *em* _under_ __strong__", ""},
      {"link", "[x](javascript:alert(1))", ""},
      {"link in bold and image tag", "**[x](javascript:alert(1))** <img src=x>", ""},
      {"image", "![alt](https://example.org/i.png)", ""},
      {"reference definition", "[ref]: https://example.org", ""},
      {"reference use", "[ref] [ref][] [x][ref]", ""},
      {"autolink", "<https://example.org> <a@example.org>", ""},
      {"backticks", "`code` ``two`` ```", ""},
      {"script", "<script>alert(1)</script>", ""},
      {"html comment", "<!-- hidden --> <div>", ""},
      {"line break", "first\nsecond", "first second"},
      {"carriage return", "first\r\n# second", "first # second"},
      {"heading", "# not a heading", ""},
      {"heading closing", "title ##", ""},
      {"dash", "- not an item", ""},
      {"plus", "+ not an item", ""},
      {"star", "* not an item", ""},
      {"numbered", "1. not an item", ""},
      {"numbered paren", "12) not an item", ""},
      {"quote", "> not a quote", ""},
      {"thematic break", "---", ""},
      {"starred break", "***", ""},
      {"setext", "===", ""},
      {"table", "| a | b |", ""},
      {"fence", "~~~ and ~~strike~~", ""},
      {"backslashes", "back\\slash \\* \\\\ end\\", ""},
      {"entities", "&amp; &copy; &#42; &#x2A; &", ""},
      {"blanks", "    four blanks first", ""},
      {"blanks around", "  both ends  ", ""},
      {"hard break", "a  \\", ""},
      {"non-ASCII", "Ünïcödé — “quotes” 🎉", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = c.shown.empty() ? c.text : c.shown;
    ActivityReport report = sample_report();
    report.username = c.text;
    // The first entry has a web address and the second none, so the text is checked both as link
    // text and as plain item text.
    report.sections = {Section{"S", {entry(c.text, "https://example.org/1"), entry(c.text, {})}}};
    report.warnings = {c.text};
    report.note = c.text;
    const MarkdownHtml html(markdown_report(report));

    const auto headings = html.all("h2");
    ASSERT_EQ(headings.size(), 1u) << html.html();
    EXPECT_EQ(read_text_of(headings[0]), "github — " + shown);
    const auto items = html.all("li");
    ASSERT_EQ(items.size(), 3u) << html.html();
    EXPECT_EQ(read_text_of(items[0]), shown);
    EXPECT_EQ(read_text_of(items[1]), shown);
    EXPECT_EQ(read_text_of(items[2]), shown);
    // The entry's title links to its address; an address in the text (as in
    // the image's) links to itself, wherever the text is not a link already.
    std::size_t titles = 0;
    std::size_t addresses = 0;
    for (const auto& link : html.all("a")) {
      const std::string href = link.attribute("href").value();
      if (href == "https://example.org/1") {
        ++titles;
        EXPECT_EQ(read_text_of(link), shown);
      } else {
        ++addresses;
        EXPECT_EQ(href, text_of(link));
      }
    }
    EXPECT_EQ(titles, 1u) << html.html();
    // Heading, unlinked item, warning and note.
    const bool has_address = c.text.find(" https://") != std::string::npos ||
                             c.text.find("(https://") != std::string::npos;
    EXPECT_EQ(addresses, has_address ? 4u : 0u) << html.html();
    const auto paragraphs = html.body().children("p");
    const std::vector<pugi::xml_node> blocks(paragraphs.begin(), paragraphs.end());
    // The two paragraphs are the Period line and the note.
    ASSERT_EQ(blocks.size(), 2u) << html.html();
    EXPECT_EQ(read_text_of(blocks[1]), shown);
    // Only the layout's own elements: no emphasis, code, HTML, quote or break.
    EXPECT_THAT(html.element_names(), ElementsAre("a", "h2", "h3", "li", "p", "ul")) << html.html();
  }
}

TEST(Markdown, PlainTextRefersToNothingWhenPastedIntoGitHubOrGitLab) {
  const struct {
    std::string text;
    std::vector<std::string> addresses; // what links to itself
  } cases[] = {
      {"fixes #12 and o/r#13, owner#4", {}},
      {"thanks @alice and @org/team", {}},
      {"see https://example.org/some_page~x.", {"https://example.org/some_page~x"}},
      {"(https://example.org/a_(b)) and https://example.org/?a=1&b=2;",
       {"https://example.org/a_(b)", "https://example.org/?a=1&b=2"}},
      {"www.example.org and WWW.example.org", {}},
      {"mail a@b.org or mailto:c@d.org", {}},
      {"GH-5 gh-6 !3 &4 $5 %6 %v1 ~7 ~bug ~\"a b\" [vulnerability:1]", {}},
      {"commit 0123abc, 0123456789abcdef0123456789abcdef01234567, deadbeefcafe", {}},
      {"ftp://example.org/f and ssh://host, <https://example.org/x>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ActivityReport report = sample_report();
    report.sections = {Section{"S", {entry(c.text, {})}}};
    report.warnings = {c.text};
    report.note = c.text;
    const MarkdownHtml html = MarkdownHtml::github_flavoured(markdown_report(report));
    EXPECT_THAT(testing::site_references(html), ::testing::IsEmpty()) << html.html();
    const auto items = html.all("li");
    // Here the entry and a single warning are the only list items.
    ASSERT_EQ(items.size(), 2u) << html.html();
    EXPECT_EQ(read_text_of(items[0]), c.text);
    EXPECT_EQ(read_text_of(items[1]), c.text);
    std::vector<std::string> hrefs;
    for (const auto& link : html.all("a")) {
      EXPECT_EQ(std::string(link.attribute("href").value()), text_of(link));
      hrefs.push_back(link.attribute("href").value());
    }
    std::vector<std::string> expected;
    // The user name alice holds no address, so links come only from the item, the warning and the
    // note, in that order.
    for (int place = 0; place < 3; ++place) { // item, warning, note
      expected.insert(expected.end(), c.addresses.begin(), c.addresses.end());
    }
    EXPECT_EQ(hrefs, expected) << html.html();
  }
}

TEST(Markdown, EntryWithoutTitleShowsItsHeadline) {
  ActivityReport report = sample_report();
  report.sections = {Section{"S", {entry("", "https://example.org/1")}}};
  const MarkdownHtml html(markdown_report(report));
  const auto links = html.all("a");
  ASSERT_EQ(links.size(), 1u);
  // With an empty title, the link text is the headline's first line.
  EXPECT_EQ(text_of(links[0]), "headline of ");
}

TEST(Markdown, EachFactInItsPlace) {
  EntryData every = full_entry().data;
  every.url = "ftp://example.org/f";
  // One commit takes the singular, and a three-character sha is shown whole.
  EntryData one_commit{.title = "T", .sha = "abc", .commits = 1};
  // An empty text is no fact.
  EntryData empty_texts{.title = "T", .repository = "", .state = "", .branch = "", .sha = ""};
  const struct {
    const char* name;
    EntryData data;
    std::string item;
  } cases[] = {
      {"every fact, the address last",
       every,
       "- Fix it — o/r · \\#\u20604 · merged · Fix Released · High · author/reviewer · branch "
       "main · 012345\u20606 · 2 commits · reviewer bob · vote Approve · 2024-01-03 · "
       "ftp:\u2060//example.org/f"},
      {"one commit, a short id", one_commit, "- T — abc · 1 commit"},
      {"empty texts", empty_texts, "- T"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActivityReport report = empty_report("github", "alice");
    report.sections = {Section{"S", {ActivityEntry{{"headline"}, c.data}}}};
    // The item is expected to end the text, right after its section heading and a blank line.
    EXPECT_TRUE(markdown_report(report).ends_with("### S (1)\n\n" + c.item))
        << markdown_report(report);
  }
}

} // namespace
} // namespace plovrin::report
