#pragma once

#include <model/datetime.hpp>

#include <cstdint>

namespace plovrin::sources {

// The acts of one kind a person did to one item in the window (comments on
// an issue, messages to a bug): how many, and when the latest was.
struct Tally {
  std::int64_t count = 0;
  OptionalDateTime latest;

  // Counts one more act, done at `at`.
  void add(DateTime at) {
    ++count;
    if (!latest || *latest < at) {
      latest = at;
    }
  }
};

} // namespace plovrin::sources
