#include <system/terminal.hpp>

#include <sys/ioctl.h>
#include <unistd.h>

namespace plovrin::system {

bool standard_streams_are_terminals() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}

std::optional<TerminalSize> terminal_size(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return std::nullopt;
  }
  return TerminalSize{size.ws_col, size.ws_row};
}

} // namespace plovrin::system
