#pragma once

#include <model/window.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace plovrin::cli {

// The UTC window that a period name stands for at `now` (see
// read_named_period for the names and written forms); nothing for any other
// text. What `report` and the config file ask.
std::optional<Window> named_period_window(const std::string& name,
                                          std::chrono::system_clock::time_point now);

} // namespace plovrin::cli
