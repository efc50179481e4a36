#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace plovrin::testing {

// The HTML a real CommonMark parser (cmark) makes of a Markdown text, raw
// HTML let through so that none can hide, read as XML below one <body>
// element. A document that is not well-formed XML fails the test.
class MarkdownHtml {
public:
  explicit MarkdownHtml(const std::string& markdown);

  // As GitHub renders a comment before it looks for references in the
  // result: the cmark-gfm program with GFM's autolink, strikethrough, table
  // and tag filter extensions.
  static MarkdownHtml github_flavoured(const std::string& markdown);

  const std::string& html() const { return html_; }
  pugi::xml_node body() const { return document_.child("body"); }

  // The elements named `name` anywhere below the body, in document order.
  std::vector<pugi::xml_node> all(const std::string& name) const;
  // The names of every element below the body, each once, sorted.
  std::vector<std::string> element_names() const;

private:
  struct FromHtml {};
  MarkdownHtml(FromHtml /*tag*/, std::string html);

  std::string html_;
  pugi::xml_document document_;
};

// The text of `node` and everything below it, as a reader sees it.
std::string text_of(pugi::xml_node node);

// The same without the invisible WORD JOINERs (U+2060) that keep a pasted
// report from referring to anything: the characters a reader reads.
std::string read_text_of(pugi::xml_node node);

} // namespace plovrin::testing
