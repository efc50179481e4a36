#include <cli/run.hpp>
#include <cli/write_report.hpp>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace plovrin::cli {

std::optional<std::string> write_report(std::ostream& out, const std::string& text) {
  // The stream keeps only a failure bit; the system call that failed left its reason in errno.
  errno = 0;
  out << text << '\n';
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

bool report_written(const RunContext& context, const std::string& text) {
  if (const auto reason = write_report(context.out, text)) {
    context.err << "error: cannot write the report: " << *reason << '\n';
    return false;
  }
  return true;
}

} // namespace plovrin::cli
