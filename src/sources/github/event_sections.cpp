#include <sources/github/entries.hpp>
#include <sources/github/event_item.hpp>
#include <sources/github/event_sections.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/order.hpp>

#include <algorithm>
#include <map>
#include <string>

namespace plovrin::sources::github {

using nlohmann::json;

namespace {

// When a comment event's comment was written; the event's own time when the
// comment does not say.
OptionalDateTime comment_time(const json& event) {
  const OptionalDateTime written =
      date_field(object_member(object_member(event, "payload"), "comment"), "created_at");
  return written ? written : event_time(event);
}

// The items of the events that `counts` holds for, once each, with how many
// of those events fall in the window and the time of the latest.
template <class Counts, class TimeOf>
std::vector<TalliedItem>
tally(const std::vector<json>& events, const Window& window, Counts counts, TimeOf time_of) {
  std::map<std::string, std::size_t> index;
  std::vector<TalliedItem> items;
  for (const json& event : events) {
    const OptionalDateTime at = time_of(event);
    if (!counts(event) || !in_window(at, window.since, window.until)) {
      continue;
    }
    EventItem item = event_item(event);
    const auto [found, added] = index.emplace(item.key(), items.size());
    if (added) {
      items.push_back(TalliedItem{std::move(item), {}});
    }
    items[found->second].tally.add(*at);
  }
  sort_newest_first(items, [](const TalliedItem& item) { return item.tally.latest; });
  return items;
}

} // namespace

std::vector<ActivityEntry> reviews_given(const std::vector<json>& events, const Window& window) {
  std::vector<ActivityEntry> reviews;
  for (const json& event : events) {
    if (is_event(event, "PullRequestReviewEvent", "created") &&
        in_window(event_time(event), window.since, window.until)) {
      reviews.push_back(given_review_entry(event));
    }
  }
  sort_newest_first(reviews, [](const ActivityEntry& entry) { return entry.data.date; });
  return reviews;
}

std::vector<ActivityEntry> items_commented(const std::vector<json>& events, const Window& window) {
  const auto is_comment = [](const json& event) {
    return is_event(event, "IssueCommentEvent", "created") ||
           is_event(event, "PullRequestReviewCommentEvent", "created");
  };
  std::vector<ActivityEntry> entries;
  for (const TalliedItem& item : tally(events, window, is_comment, comment_time)) {
    entries.push_back(comment_entry(item));
  }
  return entries;
}

std::vector<ActivityEntry> issues_closed(const std::vector<json>& events, const Window& window) {
  const auto is_close = [](const json& event) { return is_event(event, "IssuesEvent", "closed"); };
  std::vector<ActivityEntry> entries;
  for (const TalliedItem& item : tally(events, window, is_close, event_time)) {
    entries.push_back(close_entry(item.item, *item.tally.latest));
  }
  return entries;
}

} // namespace plovrin::sources::github
