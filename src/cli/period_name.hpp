#pragma once

#include <model/window.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace plovrin::cli {

// The UTC window that a period name stands for at `now`: today, yesterday,
// this-week, last-week (weeks start on Monday), this-month, last-month,
// this-quarter, last-quarter, this-year, last-year. Nothing for any other
// name. The one place `report` and the config file ask, so that the model's
// own period names can take its place.
std::optional<Window> named_period_window(const std::string& name,
                                          std::chrono::system_clock::time_point now);

} // namespace plovrin::cli
