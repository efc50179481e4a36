#pragma once

#include <model/datetime.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace plovrin::sources {

// Sorts newest first by `date_of(item)` (an OptionalDateTime); items without a
// date come last, and equal dates keep their order.
template <class Item, class DateOf>
void sort_newest_first(std::vector<Item>& items, DateOf date_of) {
  // Each date is read once, as reading one may cost far more than comparing.
  std::vector<std::pair<OptionalDateTime, std::size_t>> keys;
  keys.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    keys.emplace_back(date_of(items[i]), i);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    if (!b.first) {
      return a.first.has_value();
    }
    return a.first && *a.first > *b.first;
  });
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (const auto& key : keys) {
    sorted.push_back(std::move(items[key.second]));
  }
  items = std::move(sorted);
}

} // namespace plovrin::sources
