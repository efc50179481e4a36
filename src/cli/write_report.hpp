#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace plovrin::cli {

// Writes `text` and a line break to `out` and flushes it. Gives the reason
// when that fails ("No space left on device"), and nothing when it is written
// or when the reader has gone away (a closed pipe, as under `| head`: the rest
// is no longer wanted, which is no failure).
std::optional<std::string> write_report(std::ostream& out, const std::string& text);

// Writes the report with write_report; when that fails, says why on the
// context's standard error and gives false.
struct RunContext;
bool report_written(const RunContext& context, const std::string& text);

} // namespace plovrin::cli
