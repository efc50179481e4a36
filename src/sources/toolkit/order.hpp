#pragma once

#include <model/datetime.hpp>

#include <algorithm>
#include <vector>

namespace plovrin::sources {

// Sorts newest first by `date_of(item)` (an OptionalDateTime); items without a
// date come last, and equal dates keep their order.
template <class Item, class DateOf>
void sort_newest_first(std::vector<Item>& items, DateOf date_of) {
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    const OptionalDateTime da = date_of(a);
    const OptionalDateTime db = date_of(b);
    if (!db) {
      return da.has_value();
    }
    return da && *da > *db;
  });
}

} // namespace plovrin::sources
