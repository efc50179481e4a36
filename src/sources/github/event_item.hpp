#pragma once

#include <model/datetime.hpp>
#include <sources/toolkit/tally.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace plovrin::sources::github {

// The issue or pull request an event of the person's stream is about, as
// far as the event tells: `payload.issue`, else `payload.pull_request`, in
// the repository `repo.name`.
struct EventItem {
  std::string title;
  std::string url;
  std::string repository;
  std::optional<long long> number;
  std::optional<std::string> state;
  bool pull_request = false;

  // What tells the item apart from the others of a stream: its address, or
  // its repository and number when it has none.
  std::string key() const;
};

EventItem event_item(const nlohmann::json& event);

// An item and the person's acts of one kind on it in the window: how many,
// and when the latest was.
struct TalliedItem {
  EventItem item;
  Tally tally;
};

// When the event happened (its `created_at`).
OptionalDateTime event_time(const nlohmann::json& event);

// Whether the event is of `type` and its `payload.action` is `action`.
bool is_event(const nlohmann::json& event, const char* type, const char* action);

} // namespace plovrin::sources::github
