// The Markdown and JSON writers, fed texts that arrive in pieces separated by
// NUL bytes (titles, addresses, facts, warnings, a note, an error). The JSON
// is one valid document that reads back with every entry, warning and the
// error in place. The Markdown, as cmark renders it with raw HTML allowed,
// holds only the elements the layout makes, one list item per entry and per
// warning, and links to http and https addresses only.
#include <fuzz/check.hpp>
#include <report/json_report.hpp>
#include <report/markdown.hpp>

#include <nlohmann/json.hpp>

#include <cmark.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace plovrin;
using plovrin::fuzz::require;

// The pieces of the input in order; an empty text for each piece past its end.
class Pieces {
public:
  explicit Pieces(std::string_view input) : rest_(input) {}

  std::string next() {
    const std::size_t end = rest_.find('\0');
    std::string piece(rest_.substr(0, end));
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    return piece;
  }

  std::optional<std::string> optional() {
    std::string piece = next();
    if (piece.empty()) {
      return std::nullopt;
    }
    return piece;
  }

private:
  std::string_view rest_;
};

report::AccountReport account_of(std::string_view input) {
  Pieces pieces(input);
  ActivityReport report;
  report.source = pieces.next();
  report.username = pieces.next();
  report.since = make_datetime(2024, 3, 4);
  report.until = make_datetime(2024, 3, 11);
  EntryData data;
  data.kind = EntryKind::merge_request;
  data.title = pieces.next();
  data.url = pieces.optional();
  data.date = make_datetime(2024, 3, 5, 12);
  data.repository = pieces.optional();
  data.number = static_cast<std::int64_t>(input.size()) - 40;
  data.state = pieces.optional();
  data.roles = {pieces.next(), pieces.next()};
  data.branch = pieces.optional();
  data.sha = pieces.optional();
  data.commits = static_cast<std::int64_t>(input.size() % 7);
  data.status = pieces.optional();
  data.reviewer = pieces.optional();
  const std::string headline = pieces.next();
  Section filled{pieces.next(), {}};
  filled.entries.push_back(
      ActivityEntry{{headline, EntryLine{pieces.next(), pieces.next()}}, data});
  // An entry whose data holds only a kind: the layout falls back on its lines.
  filled.entries.push_back(ActivityEntry{{pieces.next()}, EntryData{.kind = EntryKind::bug}});
  report.sections = {filled, Section{pieces.next(), {}}};
  report.warnings = {pieces.next(), pieces.next()};
  report.note = pieces.optional();
  return {report, pieces.optional()};
}

void check_json(const report::AccountReport& account) {
  const std::string text =
      report::json_document(Window{account.report.since, account.report.until}, {account});
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  require(!document.is_discarded(), "the JSON document parses");
  require(document.at("format") == report::JSON_FORMAT, "the document names its format");
  const nlohmann::json& reports = document.at("reports");
  require(reports.size() == 1, "one report per account");
  const nlohmann::json& sections = reports[0].at("sections");
  require(sections.size() == 2 && sections[0].at("entries").size() == 2 &&
              sections[1].at("entries").empty(),
          "every entry is in its section");
  for (const nlohmann::json& entry : sections[0].at("entries")) {
    require(entry.at("text").is_string() && entry.at("title").is_string(),
            "each entry has its text and title");
  }
  require(sections[0].at("entries")[1].at("kind") == "bug", "an entry keeps its kind");
  require(reports[0].at("warnings").size() == 2, "every warning is kept");
  require(reports[0].contains("error") == account.error.has_value(), "an error is kept");
}

std::string html_of(const std::string& markdown) {
  const std::unique_ptr<char, decltype(&std::free)> rendered(
      cmark_markdown_to_html(markdown.data(), markdown.size(), CMARK_OPT_UNSAFE), &std::free);
  return rendered.get();
}

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

void check_markdown(const report::AccountReport& account) {
  const std::string html = html_of(report::markdown_report(account.report));
  // cmark writes "<" in text as "&lt;": every "<" left starts an element.
  static const std::set<std::string> layout{
      "h2", "h3", "p", "ul", "li", "a", "em", "/h2", "/h3", "/p", "/ul", "/li", "/a", "/em"};
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const std::size_t end = html.find_first_of(" >", at);
    require(end != std::string::npos && layout.contains(html.substr(at + 1, end - at - 1)),
            "only the layout's elements are in the HTML");
  }
  require(count_of(html, "<li>") == 4, "one list item per entry and per warning");
  for (std::size_t at = html.find("<a "); at != std::string::npos; at = html.find("<a ", at + 1)) {
    // Schemes are case-insensitive: "HTTPS://" is a web address too.
    std::string link = html.substr(at, std::string_view("<a href=\"https://").size());
    std::transform(link.begin(), link.end(), link.begin(), [](unsigned char c) {
      return static_cast<char>(std::tolower(c));
    });
    require(link.starts_with("<a href=\"http://") || link.starts_with("<a href=\"https://"),
            "only web addresses become links");
  }
  require(count_of(html, "<a ") <= 1, "only the entry with an address links");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const report::AccountReport account = account_of(input);
  check_json(account);
  check_markdown(account);
  return 0;
}
