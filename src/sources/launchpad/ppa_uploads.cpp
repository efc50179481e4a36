#include <sources/launchpad/entries.hpp>
#include <sources/launchpad/item_entries.hpp>
#include <sources/launchpad/operations.hpp>
#include <sources/launchpad/ppa_uploads.hpp>
#include <sources/launchpad/records.hpp>
#include <sources/toolkit/dates.hpp>

#include <algorithm>
#include <iterator>

namespace plovrin::sources::launchpad {

namespace {

constexpr const char* QUERY = "PPA uploads";

} // namespace

std::vector<ActivityEntry> ppa_uploads(WebService& service,
                                       const Resource& person,
                                       const std::string& person_link,
                                       const Window& window,
                                       Guard& guard) {
  std::vector<ActivityEntry> entries;
  const auto archives = guard.safe(QUERY, [&] { return get_ppas(service, person); });
  if (!archives) {
    return entries;
  }
  const Arguments arguments{{"created_since_date", iso_text(window.since)},
                            {"order_by_date", true}};
  service.calls_ahead(*archives, "getPublishedSources", arguments);
  for (const Resource& archive : *archives) {
    const Ppa ppa = read_ppa(archive);
    // Appended in place: GCC 12's -O2 takes `string + ...` on a temporary
    // for a write past its end (-Warray-bounds).
    std::string label(QUERY);
    label.append(": PPA ").append(ppa.reference);
    // The service selects by creation from the window's start; the end of the
    // window and the person's part are applied here.
    auto found = listed_entries(
        guard,
        label,
        "source publication",
        [&] { return get_published_sources(service, archive, arguments); },
        [&](const Resource& item) -> std::optional<ActivityEntry> {
          const SourcePublication upload = read_source_publication(item, person_link);
          if (upload.roles.empty() || !in_window(upload.date_created, window.since, window.until)) {
            return std::nullopt;
          }
          return upload_entry(upload, ppa);
        });
    std::move(found.begin(), found.end(), std::back_inserter(entries));
  }
  return entries;
}

} // namespace plovrin::sources::launchpad
