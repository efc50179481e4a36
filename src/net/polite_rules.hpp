#pragma once

#include <chrono>
#include <cstddef>

namespace plovrin::net {

struct Request;

// Whether a request is of the kind a rule is about.
using RequestTest = bool (*)(const Request& request);

// What a service asks of the requests its client sends to one host, beyond
// the waits its answers ask for (see retry_wait), which every client keeps.
struct PoliteRules {
  // Requests of this kind never overlap one another on the host.
  RequestTest one_at_a_time = nullptr;
  // Requests of this kind start at most paced_count times in any stretch of
  // paced_period on the host.
  RequestTest paced = nullptr;
  std::size_t paced_count = 0;
  std::chrono::milliseconds paced_period{0};
};

} // namespace plovrin::net
