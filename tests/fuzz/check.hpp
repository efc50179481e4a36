#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace plovrin::fuzz {

// Stops the run when a promised property does not hold. The abort is what
// libFuzzer and the replay both report, together with the input that led to it.
inline void require(bool holds, std::string_view property) {
  if (!holds) {
    std::fprintf(stderr,
                 "property does not hold: %.*s\n",
                 static_cast<int>(property.size()),
                 property.data());
    std::abort();
  }
}

} // namespace plovrin::fuzz
