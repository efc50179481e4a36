#pragma once

#include <model/entry_data.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plovrin {

// Where EntryData keeps a fact, by the fact's type.
using FactMember = std::variant<std::optional<std::string> EntryData::*,
                                std::optional<std::int64_t> EntryData::*,
                                OptionalDateTime EntryData::*,
                                std::vector<std::string> EntryData::*,
                                std::optional<bool> EntryData::*>;

// How an entry's one-line summary (a Markdown list item) shows a fact:
// `place` orders the facts, `prefix` goes before the value, a count is
// followed by its `unit` ("1 commit", "3 commits"), and a text keeps at most
// `length` characters when that is not 0; a flag that holds shows its
// `prefix` alone.
struct SummaryShape {
  int place = 0;
  std::string_view prefix = "";
  std::string_view unit = "";
  std::size_t length = 0;
};

// One optional fact of an entry, for every format that shows the entry as
// data and for the rules that hold for each fact alike.
struct EntryField {
  // The key of the fact in JSON output, as docs/json.md lists it.
  std::string_view key;
  FactMember member;
  // Nothing for a fact the summary shows otherwise (the address its title
  // links to) or not at all (the date of a merge or close, which `date`
  // already shows).
  std::optional<SummaryShape> summary;
};

// The optional facts, in the order of JSON output.
inline constexpr std::array ENTRY_FIELDS{
    EntryField{"url", &EntryData::url, std::nullopt},
    EntryField{"date", &EntryData::date, SummaryShape{.place = 16}},
    EntryField{"repository", &EntryData::repository, SummaryShape{.place = 0}},
    EntryField{"number", &EntryData::number, SummaryShape{.place = 1, .prefix = "#"}},
    EntryField{"state", &EntryData::state, SummaryShape{.place = 2}},
    EntryField{"roles", &EntryData::roles, SummaryShape{.place = 5}},
    EntryField{"branch", &EntryData::branch, SummaryShape{.place = 6, .prefix = "branch "}},
    // A commit id as long as `git log --oneline` shows it.
    EntryField{"sha", &EntryData::sha, SummaryShape{.place = 7, .length = 7}},
    EntryField{"commits", &EntryData::commits, SummaryShape{.place = 8, .unit = "commit"}},
    EntryField{"status", &EntryData::status, SummaryShape{.place = 3}},
    EntryField{"importance", &EntryData::importance, SummaryShape{.place = 4}},
    EntryField{"reviewer", &EntryData::reviewer, SummaryShape{.place = 9, .prefix = "reviewer "}},
    EntryField{"vote", &EntryData::vote, SummaryShape{.place = 10, .prefix = "vote "}},
    EntryField{"comments", &EntryData::comments, SummaryShape{.place = 11, .unit = "comment"}},
    EntryField{"merged", &EntryData::merged, std::nullopt},
    EntryField{"closed", &EntryData::closed, std::nullopt},
    EntryField{"distribution", &EntryData::distribution, SummaryShape{.place = 12}},
    EntryField{"nmu", &EntryData::nmu, SummaryShape{.place = 13, .prefix = "NMU"}},
    EntryField{"sponsored_for",
               &EntryData::sponsored_for,
               SummaryShape{.place = 14, .prefix = "sponsored for "}},
    EntryField{"sponsored_by",
               &EntryData::sponsored_by,
               SummaryShape{.place = 15, .prefix = "sponsored by "}},
};

// The rows of ENTRY_FIELDS that `keep` holds for, in their order.
template <auto keep> constexpr auto entry_fields_where() {
  std::array<const EntryField*, std::ranges::count_if(ENTRY_FIELDS, keep)> chosen{};
  auto next = chosen.begin();
  for (const EntryField& field : ENTRY_FIELDS) {
    if (keep(field)) {
      *next++ = &field;
    }
  }
  return chosen;
}

using TextMember = std::optional<std::string> EntryData::*;

// The optional texts of `data` (const or not), for the rules that hold for
// each of them alike.
template <class Data> auto optional_texts(Data& data) {
  constexpr auto fields = entry_fields_where<[](const EntryField& field) {
    return std::holds_alternative<TextMember>(field.member);
  }>();
  std::array<decltype(&data.url), fields.size()> texts{};
  std::ranges::transform(fields, texts.begin(), [&data](const EntryField* field) {
    return &(data.*std::get<TextMember>(field->member));
  });
  return texts;
}

} // namespace plovrin
