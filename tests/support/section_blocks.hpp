#pragma once

#include <string>
#include <vector>

namespace plovrin::testing {

// The text report `report` with the sections titled `titles` only: the
// blocks of the other sections left out, the header and the blocks that are
// no section (warnings, a note) kept as they are.
std::string only_sections(const std::string& report, const std::vector<std::string>& titles);

} // namespace plovrin::testing
