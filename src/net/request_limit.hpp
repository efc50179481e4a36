#pragma once

#include <cstddef>

namespace plovrin::net {

// Makes the clients of the calling thread keep at most `limit` requests in
// flight to any one host while this object lives. Accounts run one per
// thread, so each keeps its own without the sources knowing.
class ScopedRequestLimit {
public:
  explicit ScopedRequestLimit(std::size_t limit);
  ~ScopedRequestLimit();
  ScopedRequestLimit(const ScopedRequestLimit&) = delete;
  ScopedRequestLimit& operator=(const ScopedRequestLimit&) = delete;
  ScopedRequestLimit(ScopedRequestLimit&&) = delete;
  ScopedRequestLimit& operator=(ScopedRequestLimit&&) = delete;

private:
  std::size_t previous_;
};

// The calling thread's limit: one at a time when none is set.
std::size_t current_request_limit();

} // namespace plovrin::net
