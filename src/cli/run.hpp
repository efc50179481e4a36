#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>

namespace plovrin::cli {

// What a run touches outside itself: where the report and the error lines
// go, and the clock that places the default window.
struct RunContext {
  std::ostream& out;
  std::ostream& err;
  std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
};

// The real ones: standard output, standard error and the system clock.
RunContext process_context();

// The whole program: parse, settle the window, build the source, collect,
// print. Returns the exit status.
int run(int argc, const char* const* argv, const RunContext& context);

} // namespace plovrin::cli
