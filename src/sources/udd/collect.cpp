#include <db/connection.hpp>
#include <net/deadline.hpp>
#include <sources/toolkit/chosen_sections.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/udd/entries.hpp>
#include <sources/udd/queries.hpp>
#include <sources/udd/source.hpp>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <vector>

namespace plovrin::sources::udd {

namespace {

template <class Record>
std::vector<ActivityEntry> entries_of(const std::optional<std::vector<Record>>& records,
                                      ActivityEntry (*entry_of)(const Record&)) {
  std::vector<ActivityEntry> entries;
  if (records) {
    std::transform(records->begin(), records->end(), std::back_inserter(entries), entry_of);
  }
  return entries;
}

// The database's own time-outs, cut to what is left of the account's time:
// a statement the server is still running holds the account until it ends.
db::ConnectOptions within_deadline() {
  db::ConnectOptions options;
  if (const net::Deadline* deadline = net::current_deadline()) {
    const auto left = std::max(deadline->left(), std::chrono::milliseconds{1});
    options.statement_timeout = std::min(options.statement_timeout, left);
    options.connect_timeout =
        std::min(options.connect_timeout, std::chrono::ceil<std::chrono::seconds>(left));
  }
  return options;
}

} // namespace

Findings UddSource::collect(const std::vector<std::string>& addresses,
                            const Window& window,
                            const SectionChoice& choice) {
  const ShownZone in_zone(window.zone);
  const std::vector<SectionInfo> covered = covered_sections(debian_, ubuntu_);
  ChosenSections chosen(covered, choice);
  const bool wants_uploads = debian_ && chosen.wants("uploads");
  const bool wants_closed = debian_ && chosen.wants("closed-by-upload");
  const bool wants_ubuntu = ubuntu_ && chosen.wants("ubuntu-uploads");
  Guard guard;
  if (wants_uploads || wants_closed || wants_ubuntu) {
    // Without a connection nothing can be asked: that fails the account.
    db::Connection connection(database_, within_deadline());
    if (wants_uploads) {
      chosen.fill(
          "uploads",
          entries_of(
              guard.safe("uploads",
                         [&] { return find_uploads(connection, DEBIAN, addresses, window); }),
              &upload_entry));
    }
    if (wants_closed) {
      chosen.fill(
          "closed-by-upload",
          entries_of(guard.safe("bugs closed by uploads",
                                [&] { return find_closed_bugs(connection, addresses, window); }),
                     &closed_bug_entry));
    }
    if (wants_ubuntu) {
      chosen.fill(
          "ubuntu-uploads",
          entries_of(
              guard.safe("ubuntu uploads",
                         [&] { return find_uploads(connection, UBUNTU, addresses, window); }),
              &upload_entry));
    }
  }
  return Findings{
      .sections = chosen.take(),
      .warnings = guard.warnings(),
      .note = std::nullopt,
  };
}

} // namespace plovrin::sources::udd
