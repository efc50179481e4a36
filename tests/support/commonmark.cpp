#include <support/commonmark.hpp>

#include <gtest/gtest.h>

#include <cmark.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace plovrin::testing {

MarkdownHtml::MarkdownHtml(const std::string& markdown) {
  const std::unique_ptr<char, decltype(&std::free)> rendered(
      cmark_markdown_to_html(markdown.data(), markdown.size(), CMARK_OPT_UNSAFE), &std::free);
  html_ = rendered.get();
  const std::string wrapped = "<body>" + html_ + "</body>";
  const pugi::xml_parse_result parsed = document_.load_buffer(
      wrapped.data(), wrapped.size(), pugi::parse_default, pugi::encoding_utf8);
  EXPECT_TRUE(parsed) << parsed.description() << " in\n" << html_;
}

std::vector<pugi::xml_node> MarkdownHtml::all(const std::string& name) const {
  std::vector<pugi::xml_node> found;
  for (const pugi::xpath_node& node : body().select_nodes((".//" + name).c_str())) {
    found.push_back(node.node());
  }
  return found;
}

std::vector<std::string> MarkdownHtml::element_names() const {
  std::set<std::string> names;
  for (const pugi::xpath_node& node : body().select_nodes(".//*")) {
    names.insert(node.node().name());
  }
  return {names.begin(), names.end()};
}

std::string text_of(pugi::xml_node node) {
  std::string text;
  for (const pugi::xpath_node& piece : node.select_nodes(".//text()")) {
    text += piece.node().value();
  }
  return text;
}

} // namespace plovrin::testing
