#include <model/entry_fields.hpp>
#include <model/window.hpp>
#include <report/markdown.hpp>
#include <report/markdown_text.hpp>
#include <report/text_layout.hpp>
#include <report/written_text.hpp>
#include <util/text.hpp>
#include <util/web_address.hpp>

#include <algorithm>
#include <array>
#include <ostream>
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
      shown.push_back(markdown_text(std::string(shape.prefix) + value));
    }
  }
}

void add_fact(std::vector<std::string>& shown,
              const std::optional<std::int64_t>& number,
              const SummaryShape& shape,
              const TimeZone& /*zone*/) {
  if (number) {
    shown.push_back(markdown_text(
        std::string(shape.prefix) +
        (shape.unit.empty() ? std::to_string(*number) : util::counted(*number, shape.unit))));
  }
}

void add_fact(std::vector<std::string>& shown,
              const OptionalDateTime& date,
              const SummaryShape& shape,
              const TimeZone& zone) {
  if (date) {
    shown.push_back(markdown_text(std::string(shape.prefix) + local_date_text(*date, zone)));
  }
}

void add_fact(std::vector<std::string>& shown,
              const std::vector<std::string>& list,
              const SummaryShape& shape,
              const TimeZone& /*zone*/) {
  if (!list.empty()) {
    shown.push_back(markdown_text(std::string(shape.prefix) + util::joined(list, "/")));
  }
}

void add_fact(std::vector<std::string>& shown,
              const std::optional<bool>& flag,
              const SummaryShape& shape,
              const TimeZone& /*zone*/) {
  if (flag.value_or(false)) {
    shown.push_back(markdown_text(std::string(shape.prefix)));
  }
}

bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-_./").find(c) != std::string_view::npos;
}

// Whether the entry's reference already names its repository:
// "owner/repo#7" does, "bug 1066010" does not.
bool reference_names_repository(const EntryData& data) {
  const std::string& reference = *data.reference;
  return data.repository && !data.repository->empty() && reference.starts_with(*data.repository) &&
         reference.size() > data.repository->size() &&
         !is_name_character(reference[data.repository->size()]);
}

// "[title](<url>)", or the text alone without a link.
std::string linked(const std::string& text, const std::optional<std::string>& link) {
  return link ? "[" + markdown_link_text(text) + "](" + link_destination(*link) + ")"
              : markdown_text(text);
}

// The entry's facts besides its title and address, as Markdown, in a fixed
// order; dates are days of `zone`. The item's reference stands for its
// number, linked to the item's own `link` (the one place a number may be
// read as a reference: that of the item itself), and for its repository
// when it names it.
std::vector<std::string>
facts(const EntryData& data, const TimeZone& zone, const std::optional<std::string>& link) {
  const FactMember number = &EntryData::number;
  const FactMember repository = &EntryData::repository;
  std::vector<std::string> shown;
  for (const EntryField* field : SHOWN_FIELDS) {
    if (data.reference && field->member == number) {
      shown.push_back(linked(*data.reference, link));
    } else if (!(data.reference && field->member == repository &&
                 reference_names_repository(data))) {
      std::visit([&](auto member) { add_fact(shown, data.*member, *field->summary, zone); },
                 field->member);
    }
  }
  return shown;
}

// "- [title](<url>) — fact · fact": the title links to the entry's address
// when that is a web address; any other address is shown as a fact.
std::string entry_item(const ActivityEntry& entry, const TimeZone& zone) {
  const EntryData& data = entry.data;
  // An entry whose source gave no title still has its headline.
  std::string title = data.title;
  if (title.empty()) {
    const std::vector<EntryLine> lines = entry.lines();
    if (!lines.empty() && !lines.front().facts.empty()) {
      title = lines.front().facts.front();
    }
  }
  const bool web = data.url && util::has_web_scheme(*data.url);
  const std::optional<std::string> link = web ? data.url : std::nullopt;
  std::vector<std::string> shown = facts(data, zone, link);
  if (data.url && !web) {
    shown.push_back(markdown_text(*data.url));
  }
  std::string item = "- " + linked(title, link);
  if (!shown.empty()) {
    item += " — " + util::joined(shown, " · ");
  }
  return item;
}

void write_section_block(std::ostream& out, const Section& section, const TimeZone& zone) {
  out << "### "
      << markdown_text(section.title + " (" + std::to_string(section.entries.size()) + ")")
      << "\n\n";
  if (section.entries.empty()) {
    out << "_none_";
  }
  for (const ActivityEntry& entry : section.entries) {
    out << (&entry == &section.entries.front() ? "" : "\n") << entry_item(entry, zone);
  }
}

} // namespace

void write_markdown_report(std::ostream& out, const ActivityReport& report) {
  out << "## " << markdown_text(report.source + " — " + report.username) << "\n\n"
      << markdown_text(period_line(report));
  for (const Section& section : report.sections) {
    out << "\n\n";
    write_section_block(out, section, report.zone);
  }
  if (!report.warnings.empty()) {
    out << "\n\n### Warnings\n";
    for (const std::string& warning : report.warnings) {
      out << "\n- " << markdown_text(warning);
    }
  }
  if (report.note && !report.note->empty()) {
    out << "\n\n" << markdown_text(*report.note);
  }
}

std::string markdown_report(const ActivityReport& report) {
  return written_text(write_markdown_report, report);
}

} // namespace plovrin::report
