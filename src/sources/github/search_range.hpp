#pragma once

#include <model/window.hpp>

#include <string>

namespace plovrin::sources::github {

// The value of a search date qualifier (`created:`, `updated:`, `merged:`)
// that covers `window`: in UTC, the days it touches, "2024-03-04..2024-03-10";
// in another zone, whose days are not the search's, its first and last whole
// seconds as instants, which the search takes as well. `exact` says which:
// only a search by instants returns nothing but what the window holds.
struct SearchRange {
  std::string text;
  bool exact = false;
};

SearchRange search_range(const Window& window);

} // namespace plovrin::sources::github
