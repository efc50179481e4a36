#pragma once

namespace plovrin::sources {

// Names of option values, shown in help, that also tell the shell completion
// what to offer: file names, or the words that name a period.
inline constexpr const char* FILE_VALUE = "FILE";
inline constexpr const char* PERIOD_VALUE = "PERIOD";

} // namespace plovrin::sources
