#pragma once

#include <cli/run.hpp>

#include <functional>
#include <string>
#include <vector>

namespace plovrin::testing {

// What a run of the command line in this process gave.
struct InProcessRun {
  int status;
  std::string out;
  std::string err;
};

// Runs `plovrin ARGS...` in this process with its streams captured; `adjust`
// sets the clock, environment or services of the run.
InProcessRun run_in_process(std::vector<std::string> args,
                            const std::function<void(cli::RunContext&)>& adjust = {});

} // namespace plovrin::testing
