#pragma once

#include <functional>

namespace plovrin::system {

// Whether a person is there to answer: a question asked on the terminal and
// read back from it. Passed in, so that tests choose.
using TerminalCheck = std::function<bool()>;

// Whether standard input and standard error are both terminals.
bool standard_streams_are_terminals();

} // namespace plovrin::system
