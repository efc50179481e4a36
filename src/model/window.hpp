#pragma once

#include <model/datetime.hpp>

namespace plovrin {

// The half-open reporting window: `since` <= t < `until`.
struct Window {
  DateTime since;
  DateTime until;
};

} // namespace plovrin
