/*
 * Turns Markdown into HTML, either in process with libcmark or by running the cmark-gfm program.
 * It then parses that HTML as XML under one added body element, so tests can query it with
 * pugixml's XPath. Both public ways in end in the private FromHtml constructor, which keeps the
 * raw HTML beside the parsed document.
 */
#include <process/process.hpp>
#include <support/commonmark.hpp>
#include <support/run_binary.hpp>

#include <gtest/gtest.h>

#include <cmark.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

namespace plovrin::testing {

namespace {

std::string cmark_html(const std::string& markdown) {
  // cmark returns a malloc'd buffer; the unique_ptr frees it with std::free once the return has
  // copied it into a std::string.
  const std::unique_ptr<char, decltype(&std::free)> rendered(
      cmark_markdown_to_html(markdown.data(), markdown.size(), CMARK_OPT_UNSAFE), &std::free);
  return rendered.get();
}

} // namespace

MarkdownHtml::MarkdownHtml(const std::string& markdown)
    : MarkdownHtml(FromHtml{}, cmark_html(markdown)) {}

MarkdownHtml MarkdownHtml::github_flavoured(const std::string& markdown) {
  // The program reads the file named on its command line, so the Markdown goes to a temporary file
  // first.
  const TempDir dir;
  const auto file = dir.write("comment.md", markdown);
  const process::ProcessResult run = process::run_process("cmark-gfm",
                                                          {"--unsafe",
                                                           "-e",
                                                           "autolink",
                                                           "-e",
                                                           "strikethrough",
                                                           "-e",
                                                           "table",
                                                           "-e",
                                                           "tagfilter",
                                                           file.string()});
  // A failed run only marks the test failed; whatever the program printed is still parsed.
  EXPECT_EQ(run.exit_status, 0) << run.err;
  return MarkdownHtml(FromHtml{}, run.out);
}

MarkdownHtml::MarkdownHtml(FromHtml /*tag*/, std::string html) : html_(std::move(html)) {
  // An HTML fragment may have several top-level elements but XML allows one root, so a body
  // element wraps them.
  const std::string wrapped = "<body>" + html_ + "</body>";
  const pugi::xml_parse_result parsed = document_.load_buffer(
      wrapped.data(), wrapped.size(), pugi::parse_default, pugi::encoding_utf8);
  EXPECT_TRUE(parsed) << parsed.description() << " in\n" << html_;
}

std::vector<pugi::xml_node> MarkdownHtml::all(const std::string& name) const {
  std::vector<pugi::xml_node> found;
  // ".//" + name matches elements of that name at any depth below body; name goes into the XPath
  // as it is.
  for (const pugi::xpath_node& node : body().select_nodes((".//" + name).c_str())) {
    found.push_back(node.node());
  }
  return found;
}

std::vector<std::string> MarkdownHtml::element_names() const {
  std::set<std::string> names;
  // The set drops repeats and sorts the names, so the returned vector is sorted with each name
  // once.
  for (const pugi::xpath_node& node : body().select_nodes(".//*")) {
    names.insert(node.node().name());
  }
  return {names.begin(), names.end()};
}

std::string text_of(pugi::xml_node node) {
  std::string text;
  // Text nodes are joined in document order with nothing between them, so <p>a</p><p>b</p> gives
  // "ab".
  for (const pugi::xpath_node& piece : node.select_nodes(".//text()")) {
    text += piece.node().value();
  }
  return text;
}

std::string read_text_of(pugi::xml_node node) {
  constexpr std::string_view joiner = "\u2060";
  std::string text = text_of(node);
  for (auto at = text.find(joiner); at != std::string::npos; at = text.find(joiner, at)) {
    text.erase(at, joiner.size());
  }
  return text;
}

} // namespace plovrin::testing
