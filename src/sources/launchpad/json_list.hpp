#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>

namespace plovrin::sources::launchpad {

// The texts of `lists`, one list after another, as one JSON array: the
// service takes a list argument as a single JSON array.
template <std::size_t... N> nlohmann::json json_list(const std::array<const char*, N>&... lists) {
  nlohmann::json list = nlohmann::json::array();
  (
      [&list](const auto& texts) {
        for (const char* text : texts) {
          list.push_back(text);
        }
      }(lists),
      ...);
  return list;
}

} // namespace plovrin::sources::launchpad
