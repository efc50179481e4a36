#include <report/markdown.hpp>
#include <report/markdown_text.hpp>
#include <report/render.hpp>
#include <util/text.hpp>
#include <util/web_address.hpp>

#include <vector>

namespace plovrin::report {

namespace {

// How long a commit id is shown, as `git log --oneline` does.
constexpr std::size_t SHORT_SHA = 7;

// The entry's facts besides its title and address, in a fixed order.
std::vector<std::string> facts(const EntryData& data) {
  std::vector<std::string> shown;
  const auto add = [&shown](const std::optional<std::string>& fact, const std::string& label) {
    if (fact && !fact->empty()) {
      shown.push_back(label + *fact);
    }
  };
  add(data.repository, "");
  if (data.number) {
    shown.push_back("#" + std::to_string(*data.number));
  }
  add(data.state, "");
  add(data.status, "");
  add(data.importance, "");
  if (!data.roles.empty()) {
    shown.push_back(util::joined(data.roles, "/"));
  }
  add(data.branch, "branch ");
  if (data.sha) {
    add(util::leading_characters(*data.sha, SHORT_SHA), "");
  }
  if (data.commits) {
    shown.push_back(std::to_string(*data.commits) + (*data.commits == 1 ? " commit" : " commits"));
  }
  add(data.reviewer, "reviewer ");
  add(data.vote, "vote ");
  if (data.date) {
    shown.push_back(date_text(*data.date));
  }
  return shown;
}

// "- [title](<url>) — fact · fact": the title links to the entry's address
// when that is a web address; any other address is shown as a fact.
std::string entry_item(const ActivityEntry& entry) {
  const EntryData& data = entry.data;
  // An entry whose source gave no title still has its headline.
  const std::string title =
      data.title.empty() && !entry.lines.empty() && !entry.lines.front().facts.empty()
          ? entry.lines.front().facts.front()
          : data.title;
  std::vector<std::string> shown = facts(data);
  std::string item = "- ";
  if (data.url && util::has_web_scheme(*data.url)) {
    item += "[" + markdown_text(title) + "](" + link_destination(*data.url) + ")";
  } else {
    item += markdown_text(title);
    if (data.url) {
      shown.push_back(*data.url);
    }
  }
  for (std::string& fact : shown) {
    fact = markdown_text(fact);
  }
  if (!shown.empty()) {
    item += " — " + util::joined(shown, " · ");
  }
  return item;
}

std::string section_block(const Section& section) {
  std::string block =
      "### " + markdown_text(section.title + " (" + std::to_string(section.entries.size()) + ")") +
      "\n\n";
  if (section.entries.empty()) {
    return block + "_none_";
  }
  std::vector<std::string> items;
  items.reserve(section.entries.size());
  for (const ActivityEntry& entry : section.entries) {
    items.push_back(entry_item(entry));
  }
  return block + util::joined(items, "\n");
}

} // namespace

std::string markdown_report(const ActivityReport& report) {
  std::vector<std::string> blocks{
      "## " + markdown_text(report.source + " — " + report.username),
      markdown_text(period_line(report)),
  };
  for (const Section& section : report.sections) {
    blocks.push_back(section_block(section));
  }
  if (!report.warnings.empty()) {
    std::vector<std::string> items;
    items.reserve(report.warnings.size());
    for (const std::string& warning : report.warnings) {
      items.push_back("- " + markdown_text(warning));
    }
    blocks.push_back("### Warnings\n\n" + util::joined(items, "\n"));
  }
  if (report.note && !report.note->empty()) {
    blocks.push_back(markdown_text(*report.note));
  }
  return util::joined(blocks, "\n\n");
}

} // namespace plovrin::report
