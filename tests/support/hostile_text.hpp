#pragma once

#include <support/run_binary.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace plovrin::testing {

// A text a hostile service may send, with a name for traces.
struct HostileText {
  std::string name;
  std::string text;
  // Whether a JSON service can send it: JSON holds valid UTF-8 only, so the
  // parser refuses a body with anything else before a text is read.
  bool fits_json = true;
};

// Terminal escapes (clearing, hyperlinks, colour), BEL, NUL, CR, a line
// break, a right-to-left override and invalid UTF-8, each wrapped in
// ordinary text.
const std::vector<HostileText>& hostile_texts();

// Fails the test when `out` holds a byte below 0x20 other than a line break,
// DEL, a C1 control (encoded or raw) or a bidirectional override.
void expect_terminal_safe(const std::string& out);

// Runs `run_with` for each hostile text (with whether JSON can carry it) and
// checks that both outputs are terminal safe and that standard output has as
// many lines as `plain`, the run with an ordinary text: the layout alone
// breaks lines.
void expect_clean_runs(const std::function<RunResult(const std::string&, bool)>& run_with,
                       const RunResult& plain);

} // namespace plovrin::testing
