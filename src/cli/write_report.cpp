#include <cli/write_report.hpp>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace plovrin::cli {

std::optional<std::string> write_out(std::ostream& out,
                                     const std::function<void(std::ostream&)>& write) {
  // The stream keeps only a failure bit; the system call that failed left its reason in errno.
  errno = 0;
  write(out);
  out.flush();
  if (out) {
    return std::nullopt;
  }
  const int error = errno;
  if (error == EPIPE) {
    return std::nullopt;
  }
  return error == 0 ? std::string("the output stream failed") : std::string(std::strerror(error));
}

std::optional<std::string> write_report(std::ostream& out, const std::string& text) {
  return write_out(out, [&text](std::ostream& stream) { stream << text << '\n'; });
}

std::string write_failure_line(const std::string& reason) {
  return "error: cannot write the report: " + reason;
}

} // namespace plovrin::cli
