#include <sources/debian_bts/bug_log.hpp>
#include <sources/debian_bts/client.hpp>
#include <sources/debian_bts/entries.hpp>
#include <sources/debian_bts/mail.hpp>
#include <sources/debian_bts/service.hpp>
#include <sources/debian_bts/source.hpp>
#include <sources/toolkit/chosen_sections.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/toolkit/order.hpp>

#include <cstddef>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace plovrin::sources::debian_bts {

namespace {

struct DatedEntry {
  DateTime date;
  ActivityEntry entry;
};

std::set<BugNumber> distinct(const std::optional<std::vector<BugNumber>>& numbers) {
  return numbers ? std::set<BugNumber>(numbers->begin(), numbers->end()) : std::set<BugNumber>{};
}

bool contains(const std::set<BugNumber>& numbers, const std::optional<BugNumber>& number) {
  return number && numbers.contains(*number);
}

std::vector<ActivityEntry> newest_first(std::vector<DatedEntry> entries) {
  sort_newest_first(entries, [](const DatedEntry& entry) { return OptionalDateTime{entry.date}; });
  std::vector<ActivityEntry> sorted;
  sorted.reserve(entries.size());
  for (auto& entry : entries) {
    sorted.push_back(std::move(entry.entry));
  }
  return sorted;
}

// Whether the bug's log may hold an act in the window: nothing is written to
// a log after its last change, and a log without that date is read to see.
bool may_have_acted(const BugStatus& record, DateTime since) {
  return !record.log_modified || *record.log_modified >= since;
}

} // namespace

Findings DebianBtsSource::collect(const std::vector<std::string>& addresses,
                                  const Window& window,
                                  const SectionChoice& choice) {
  const ShownZone in_zone(window.zone);
  const DateTime since = window.since;
  const DateTime until = window.until;
  SoapClient client(soap_url_);
  Guard guard;
  ChosenSections chosen(service().sections(), choice);
  // The numbers of the bugs whose `role` is one of the addresses, each once.
  const auto bugs_of = [&](const std::string& label, const char* role) {
    std::set<BugNumber> numbers;
    for (const std::string& address : addresses) {
      const std::set<BugNumber> found =
          distinct(guard.safe(label, [&] { return client.get_bugs(role, address); }));
      numbers.insert(found.begin(), found.end());
    }
    return numbers;
  };
  // Those of a section's role, when the section is chosen.
  const auto bugs_as = [&](const char* section, const std::string& label, const char* role) {
    return chosen.wants(section) ? bugs_of(label, role) : std::set<BugNumber>{};
  };
  const std::set<BugNumber> filed = bugs_as("filed", "bugs filed", "submitter");
  const std::set<BugNumber> owned = bugs_as("owned", "bugs owned", "owner");
  const bool wants_closed = chosen.wants("closed");
  const bool wants_corresponded = chosen.wants("corresponded");
  // A closing mail comes from its sender, so the bugs the user closed are
  // among those they corresponded on.
  const std::set<BugNumber> corresponded = wants_closed || wants_corresponded
                                               ? bugs_of("bugs corresponded on", "correspondent")
                                               : std::set<BugNumber>{};

  // Bug numbers rise with time, so the newest bugs are the ones worth keeping
  // when there are too many to look at.
  std::set<BugNumber> all = filed;
  all.insert(owned.begin(), owned.end());
  all.insert(corresponded.begin(), corresponded.end());
  const std::size_t cut = all.size() > MAX_BUGS ? all.size() - MAX_BUGS : 0;
  const std::vector<BugNumber> numbers(std::next(all.begin(), static_cast<std::ptrdiff_t>(cut)),
                                       all.end());

  std::vector<BugStatus> records;
  if (!numbers.empty()) {
    if (auto fetched = guard.safe("bug status", [&] { return client.get_status(numbers); })) {
      records = std::move(*fetched);
    }
  }
  if (cut > 0) {
    guard.add_warning("bug status: " + std::to_string(cut) + " older bugs not examined (limit " +
                      std::to_string(MAX_BUGS) + ")");
  }

  std::vector<DatedEntry> filed_entries;
  std::vector<DatedEntry> owned_entries;
  for (const BugStatus& record : records) {
    const bool is_filed = contains(filed, record.bug_num) && in_window(record.date, since, until);
    const bool is_owned =
        contains(owned, record.bug_num) && in_window(record.log_modified, since, until);
    if (!is_filed && !is_owned) {
      continue;
    }
    if (is_filed) {
      filed_entries.push_back({*record.date, bug_entry(record, server_, "created", *record.date)});
    }
    if (is_owned) {
      owned_entries.push_back({*record.log_modified,
                               bug_entry(record, server_, "last modified", *record.log_modified)});
    }
  }

  // Each log is read once, for the bugs that may hold an act in the window.
  std::vector<DatedEntry> closed_entries;
  std::vector<DatedEntry> corresponded_entries;
  for (const BugStatus& record : records) {
    if (!contains(corresponded, record.bug_num) || !may_have_acted(record, since)) {
      continue;
    }
    const bool closer = wants_closed && record.done && names_any(*record.done, addresses);
    if (!closer && !wants_corresponded) {
      continue;
    }
    const BugNumber number = *record.bug_num;
    const auto log = guard.safe("bug log #" + std::to_string(number),
                                [&] { return client.get_bug_log(number); });
    if (!log) {
      continue;
    }
    if (const OptionalDateTime closed = closer ? closing_date(*log, number) : std::nullopt;
        in_window(closed, since, until)) {
      closed_entries.push_back({*closed, closed_entry(record, server_, *closed)});
    }
    if (const Correspondence sent = correspondence(*log, addresses, since, until);
        wants_corresponded && sent.latest) {
      corresponded_entries.push_back(
          {*sent.latest, correspondence_entry(record, server_, sent.count, *sent.latest)});
    }
  }

  chosen.fill("filed", newest_first(std::move(filed_entries)));
  chosen.fill("owned", newest_first(std::move(owned_entries)));
  chosen.fill("closed", newest_first(std::move(closed_entries)));
  chosen.fill("corresponded", newest_first(std::move(corresponded_entries)));
  return Findings{
      .sections = chosen.take(),
      .warnings = guard.warnings(),
      .note = std::nullopt,
  };
}

} // namespace plovrin::sources::debian_bts
