#pragma once

#include <config/account_token.hpp>
#include <services/all.hpp>
#include <system/environment.hpp>
#include <system/terminal.hpp>

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace plovrin::cli {

class Progress;

// What a run touches outside itself: where the report and the error lines
// go, the clock that places the default window, the environment, and what
// `report` needs to draw its progress.
struct RunContext {
  std::ostream& out;
  std::ostream& err;
  std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
  system::Environment env = [](const std::string&) { return std::optional<std::string>{}; };
  bool err_is_terminal = false;
  // The size of that terminal, asked again at each redraw.
  std::function<system::TerminalSize()> err_size = [] { return system::TerminalSize{}; };
  // Measures how long each account takes, and places its deadline.
  std::function<std::chrono::steady_clock::time_point()> stopwatch = std::chrono::steady_clock::now;
  // How long each config file's token-command may run.
  std::chrono::milliseconds token_command_time_limit = config::TOKEN_COMMAND_TIME_LIMIT;
  // The services the command line and the config file know.
  sources::ServiceList services = services::all();
  // Told of the progress lines while `report` draws them (nullptr once they
  // are gone), so that a signal that ends the run can erase them.
  std::function<void(Progress*)> show_progress{};
};

// The real ones: standard output, standard error, the system clock, the
// process environment and every service.
RunContext process_context();

// The whole program: parse, settle the window, build the source, collect,
// print. Returns the exit status.
int run(int argc, const char* const* argv, const RunContext& context);

} // namespace plovrin::cli
