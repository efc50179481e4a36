#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace plovrin::system {

// Whether a person is there to answer: a question asked on the terminal and
// read back from it. Passed in, so that tests choose.
using TerminalCheck = std::function<bool()>;

// Whether standard input and standard error are both terminals.
bool standard_streams_are_terminals();

struct TerminalSize {
  std::size_t columns = 80;
  std::size_t rows = 24;
};

// The size of the terminal on file descriptor `fd`; nothing when it is not
// a terminal or does not say.
std::optional<TerminalSize> terminal_size(int fd);

} // namespace plovrin::system
