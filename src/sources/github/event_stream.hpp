#pragma once

#include <model/datetime.hpp>
#include <sources/github/client.hpp>

#include <chrono>
#include <string>

namespace plovrin::sources::github {

// How far back the person's public event stream keeps events.
inline constexpr std::chrono::days EVENT_STREAM_DAYS{30};

// Whether `listing`, read at `now`, holds every event of the person from
// `start` on: it went past `start`, or it ran out while `start` lies within
// the days the stream keeps.
bool reaches_back_to(const EventListing& listing, DateTime start, DateTime now);

// The warning of a stream that does not reach back to `start`; when
// `comments_searched`, it says that comments were matched by last update
// instead.
std::string
short_stream_warning(const EventListing& listing, DateTime start, bool comments_searched);

} // namespace plovrin::sources::github
