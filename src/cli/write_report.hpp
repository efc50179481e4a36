#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace plovrin::cli {

// Runs `write` on `out` and flushes it. Gives the reason when that fails ("No
// space left on device"), and nothing when it is written or when the reader
// has gone away (a closed pipe, as under `| head`: the rest is no longer
// wanted, which is no failure; the stream is then left failed).
std::optional<std::string> write_out(std::ostream& out,
                                     const std::function<void(std::ostream&)>& write);

// Writes `text` and a line break to `out` as write_out does.
std::optional<std::string> write_report(std::ostream& out, const std::string& text);

// What a run says on standard error when its report cannot be written.
std::string write_failure_line(const std::string& reason);

} // namespace plovrin::cli
