#include <system/terminal.hpp>

#include <unistd.h>

namespace plovrin::system {

bool standard_streams_are_terminals() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}

} // namespace plovrin::system
