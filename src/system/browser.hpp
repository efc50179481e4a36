#pragma once

#include <system/environment.hpp>

#include <chrono>
#include <string>

namespace plovrin::system {

// Opens `address` in the person's web browser with xdg-open (no shell) when a
// graphical session is there to show it (DISPLAY or WAYLAND_DISPLAY set and
// not empty). At best a convenience beside the printed address: a missing
// xdg-open, one that fails or one still running after `timeout` changes
// nothing.
void open_in_browser(const std::string& address,
                     const Environment& environment,
                     std::chrono::milliseconds timeout);

} // namespace plovrin::system
