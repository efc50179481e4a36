#pragma once

#include <model/window.hpp>
#include <report/account_report.hpp>
#include <report/output_format.hpp>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace plovrin::report {

// The version of the document's shape, its "format" key.
inline constexpr int JSON_FORMAT = 1;

// The run as one JSON document, the shape docs/json.md describes: the window
// and one report per account. A fact an entry lacks is left out; text that is
// not valid UTF-8 is repaired with U+FFFD. No trailing line break. Written
// entry by entry, laid out as the whole document would be dumped.
std::unique_ptr<RunWriter> json_run(std::ostream& out, const Window& window);
std::string json_document(const Window& window, const std::vector<AccountReport>& accounts);

} // namespace plovrin::report
