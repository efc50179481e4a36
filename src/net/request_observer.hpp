#pragma once

#include <functional>

namespace plovrin::net {

// Called once for every request that an HttpClient has sent, answered or not.
using RequestObserver = std::function<void()>;

// Makes `observer` hear about the requests that the clients of the calling
// thread send, while this object lives. Accounts run one per thread, so each
// can count its own requests without the sources knowing.
class ScopedRequestObserver {
public:
  explicit ScopedRequestObserver(RequestObserver observer);
  ~ScopedRequestObserver();
  ScopedRequestObserver(const ScopedRequestObserver&) = delete;
  ScopedRequestObserver& operator=(const ScopedRequestObserver&) = delete;

private:
  RequestObserver previous_;
};

// Tells the calling thread's observer, if any, that a request was sent.
void notify_request_sent();

} // namespace plovrin::net
