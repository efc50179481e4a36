#include <support/site_references.hpp>

#include <regex>

namespace plovrin::testing {

namespace {

struct SitePattern {
  const char* name;
  std::regex pattern;
};

const std::vector<SitePattern>& site_patterns() {
  static const std::vector<SitePattern> patterns{
      // GitHub and GitLab issues, qualified or not ("o/r#12", "owner#12").
      {"issue", std::regex(R"(#\d)")},
      {"GitHub issue", std::regex(R"(GH-\d)", std::regex::icase)},
      // GitLab merge requests, epics and snippets.
      {"GitLab item", std::regex(R"([!&$]\d)")},
      // GitLab milestones and labels, by number or name, "%*group" too.
      {"GitLab milestone or label", std::regex(R"([%~][\w"*])")},
      {"GitLab extended reference", std::regex(R"(\[[A-Za-z_]+:)")},
      // People and teams, "user@sha" and e-mail addresses.
      {"mention", std::regex(R"(@\w)")},
      {"commit", std::regex(R"((^|[^\w])[0-9a-fA-F]{7,40}(?!\w))")},
      // GitLab autolinks any scheme, GFM http, https and ftp.
      {"address", std::regex(R"([A-Za-z][A-Za-z0-9+.\-]*://)")},
      {"www address", std::regex(R"(www\.)", std::regex::icase)},
  };
  return patterns;
}

} // namespace

std::vector<std::string> site_references(const MarkdownHtml& html) {
  std::vector<std::string> found;
  for (const pugi::xpath_node& piece : html.body().select_nodes(
           ".//text()[not(ancestor::a) and not(ancestor::code) and not(ancestor::pre)]")) {
    const std::string text = piece.node().value();
    for (const SitePattern& site : site_patterns()) {
      for (auto match = std::sregex_iterator(text.begin(), text.end(), site.pattern);
           match != std::sregex_iterator();
           ++match) {
        found.push_back(std::string(site.name) + ": " + match->str() + " in '" + text + "'");
      }
    }
  }
  return found;
}

} // namespace plovrin::testing
