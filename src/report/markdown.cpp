#include <model/entry_fields.hpp>
#include <model/window.hpp>
#include <report/markdown.hpp>
#include <report/markdown_text.hpp>
#include <report/text_layout.hpp>
#include <util/text.hpp>
#include <util/web_address.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace plovrin::report {

namespace {

// Where a fact stands among those the list item shows.
constexpr auto summary_place = [](const EntryField* field) { return field->summary->place; };

// The facts of ENTRY_FIELDS that the list item shows after its title, in
// their places.
constexpr auto SHOWN_FIELDS = [] {
  auto shown =
      entry_fields_where<[](const EntryField& field) { return field.summary.has_value(); }>();
  std::ranges::sort(shown, {}, summary_place);
  return shown;
}();

static_assert(std::ranges::adjacent_find(SHOWN_FIELDS, {}, summary_place) == SHOWN_FIELDS.end(),
              "each shown fact has a place of its own");

void add_fact(std::vector<std::string>& shown,
              const std::optional<std::string>& text,
              const SummaryShape& shape,
              const TimeZone& /*zone*/) {
  if (text) {
    const std::string value =
        shape.length == 0 ? *text : util::leading_characters(*text, shape.length);
    if (!value.empty()) {
      shown.push_back(std::string(shape.prefix) + value);
    }
  }
}

void add_fact(std::vector<std::string>& shown,
              const std::optional<std::int64_t>& number,
              const SummaryShape& shape,
              const TimeZone& /*zone*/) {
  if (number) {
    std::string fact = std::string(shape.prefix) + std::to_string(*number);
    if (!shape.unit.empty()) {
      fact += " " + std::string(shape.unit) + (*number == 1 ? "" : "s");
    }
    shown.push_back(fact);
  }
}

void add_fact(std::vector<std::string>& shown,
              const OptionalDateTime& date,
              const SummaryShape& shape,
              const TimeZone& zone) {
  if (date) {
    shown.push_back(std::string(shape.prefix) + local_date_text(*date, zone));
  }
}

void add_fact(std::vector<std::string>& shown,
              const std::vector<std::string>& list,
              const SummaryShape& shape,
              const TimeZone& /*zone*/) {
  if (!list.empty()) {
    shown.push_back(std::string(shape.prefix) + util::joined(list, "/"));
  }
}

// The entry's facts besides its title and address, in a fixed order; dates
// are days of `zone`.
std::vector<std::string> facts(const EntryData& data, const TimeZone& zone) {
  std::vector<std::string> shown;
  for (const EntryField* field : SHOWN_FIELDS) {
    std::visit([&](auto member) { add_fact(shown, data.*member, *field->summary, zone); },
               field->member);
  }
  return shown;
}

// "- [title](<url>) — fact · fact": the title links to the entry's address
// when that is a web address; any other address is shown as a fact.
std::string entry_item(const ActivityEntry& entry, const TimeZone& zone) {
  const EntryData& data = entry.data;
  // An entry whose source gave no title still has its headline.
  const std::string title =
      data.title.empty() && !entry.lines.empty() && !entry.lines.front().facts.empty()
          ? entry.lines.front().facts.front()
          : data.title;
  std::vector<std::string> shown = facts(data, zone);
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

std::string section_block(const Section& section, const TimeZone& zone) {
  std::string block =
      "### " + markdown_text(section.title + " (" + std::to_string(section.entries.size()) + ")") +
      "\n\n";
  if (section.entries.empty()) {
    return block + "_none_";
  }
  std::vector<std::string> items;
  items.reserve(section.entries.size());
  for (const ActivityEntry& entry : section.entries) {
    items.push_back(entry_item(entry, zone));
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
    blocks.push_back(section_block(section, report.zone));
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
