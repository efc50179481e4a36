#pragma once

#include <support/run_binary.hpp>

#include <string>
#include <vector>

namespace plovrin::testing {

// Runs the built plovrin binary as run_plovrin does, but with standard error
// on a pseudo-terminal: `err` is what the terminal received.
RunResult run_plovrin_on_terminal(const std::vector<std::string>& args);

} // namespace plovrin::testing
