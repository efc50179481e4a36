#pragma once

namespace plovrin::cli {

// Gives each closed standard stream (0, 1, 2) a stand-in that refuses its
// use: /dev/null opened for the other direction. Otherwise the first file or
// connection the run opens would take the closed number, and the report would
// be written into it; this way writing the report fails and says so.
void fill_closed_standard_streams();

} // namespace plovrin::cli
