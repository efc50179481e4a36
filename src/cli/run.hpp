#pragma once

#include <iosfwd>

namespace plovrin::cli {

// The whole program: parse, settle the window, build the source, collect,
// print. Returns the exit status.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace plovrin::cli
