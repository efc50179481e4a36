#include <model/activity_entry.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace plovrin {

namespace {

// The packed lines: each line a run of facts and an END_LINE, each fact a
// run of pieces and an END_FACT; a piece is LITERAL, its length in 7-bit
// groups (least significant first, the high bit set on all but the last) and
// its bytes, or the mark of a text of the data.
enum Mark : char { LITERAL, END_FACT, END_LINE, TITLE, URL, REPOSITORY };

// A shared text shorter than this costs less kept in place than referred to.
constexpr std::size_t SHORTEST_SHARED = 8;

void put_literal(std::string& packed, std::string_view text) {
  if (text.empty()) {
    return;
  }
  packed.push_back(LITERAL);
  for (std::size_t size = text.size();; size >>= 7) {
    const auto low = static_cast<unsigned char>(size & 0x7f);
    if (size < 0x80) {
      packed += static_cast<char>(low);
      break;
    }
    packed += static_cast<char>(low | 0x80);
  }
  packed.append(text);
}

std::size_t take_length(std::string_view packed, std::size_t& at) {
  std::size_t size = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(packed[at++]);
    size |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) {
      return size;
    }
  }
}

// A text of the data that the lines may name by its mark.
struct Shared {
  Mark mark = TITLE;
  std::string_view text;
};

std::array<Shared, 3> shared_texts(const EntryData& data) {
  const auto text = [](const std::optional<std::string>& value) {
    return value ? std::string_view(*value) : std::string_view();
  };
  // The address first: it may hold the repository's name.
  return {Shared{URL, text(data.url)},
          Shared{TITLE, data.title},
          Shared{REPOSITORY, text(data.repository)}};
}

// Packs one fact, naming the shared texts wherever they stand in it.
void put_fact(std::string& packed, std::string_view fact, std::span<const Shared> shared) {
  while (!fact.empty()) {
    std::size_t first = std::string_view::npos;
    const Shared* found = nullptr;
    for (const Shared& candidate : shared) {
      if (candidate.text.size() < SHORTEST_SHARED) {
        continue;
      }
      const std::size_t at = fact.find(candidate.text);
      if (at < first) {
        first = at;
        found = &candidate;
      }
    }
    if (!found) {
      break;
    }
    put_literal(packed, fact.substr(0, first));
    packed.push_back(found->mark);
    fact.remove_prefix(first + found->text.size());
  }
  put_literal(packed, fact);
  packed.push_back(END_FACT);
}

std::string pack(const std::vector<EntryLine>& lines, std::span<const Shared> shared) {
  std::string packed;
  for (const EntryLine& line : lines) {
    for (const std::string& fact : line.facts) {
      put_fact(packed, fact, shared);
    }
    packed.push_back(END_LINE);
  }
  packed.shrink_to_fit();
  return packed;
}

} // namespace

ActivityEntry::ActivityEntry(const std::vector<EntryLine>& lines, EntryData entry_data)
    : data(std::move(entry_data)), packed_(pack(lines, {})) {}

std::vector<EntryLine> ActivityEntry::lines() const {
  const std::string_view packed = packed_;
  std::vector<EntryLine> lines;
  std::vector<std::string> facts;
  std::string fact;
  for (std::size_t at = 0; at < packed.size();) {
    switch (packed[at++]) {
    case LITERAL: {
      const std::size_t size = take_length(packed, at);
      fact.append(packed.substr(at, size));
      at += size;
      break;
    }
    case TITLE:
      fact += data.title;
      break;
    case URL:
      fact += data.url.value_or("");
      break;
    case REPOSITORY:
      fact += data.repository.value_or("");
      break;
    case END_FACT:
      facts.push_back(std::move(fact));
      fact.clear();
      break;
    default: // END_LINE
      lines.emplace_back(std::move(facts));
      facts.clear();
      break;
    }
  }
  return lines;
}

void ActivityEntry::share_facts() { packed_ = pack(lines(), shared_texts(data)); }

} // namespace plovrin
