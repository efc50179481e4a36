#include <sources/github/event_stream.hpp>
#include <sources/toolkit/dates.hpp>

namespace plovrin::sources::github {

bool reaches_back_to(const EventListing& listing, DateTime start, DateTime now) {
  return listing.passed_start || (listing.exhausted && start >= now - EVENT_STREAM_DAYS);
}

std::string
short_stream_warning(const EventListing& listing, DateTime start, bool comments_searched) {
  std::string warning =
      "event stream: it keeps " + std::to_string(MAX_EVENT_PAGES * EVENTS_PER_PAGE) +
      " events of " + std::to_string(EVENT_STREAM_DAYS.count()) +
      " days at most and does not reach back to " + fmt_date(start) + " (oldest event " +
      fmt_date(listing.oldest) + "), so what happened before is missing";
  if (comments_searched) {
    warning += "; comments were found by search instead, matched by last update";
  }
  return warning;
}

} // namespace plovrin::sources::github
