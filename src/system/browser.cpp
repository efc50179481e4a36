#include <process/process.hpp>
#include <system/browser.hpp>

namespace plovrin::system {

namespace {

bool has_graphical_session(const Environment& environment) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const auto value = environment(name); value && !value->empty()) {
      return true;
    }
  }
  return false;
}

} // namespace

void open_in_browser(const std::string& address,
                     const Environment& environment,
                     std::chrono::milliseconds timeout) {
  if (!has_graphical_session(environment)) {
    return;
  }
  process::ProcessOptions options;
  options.timeout = timeout;
  try {
    process::run_process("xdg-open", {address}, options);
  } catch (const Failure&) {
    // The address is printed for the person to open by hand.
  }
}

} // namespace plovrin::system
