#pragma once

#include <net/http_client.hpp>

#include <curl/curl.h>

#include <memory>
#include <span>
#include <vector>

namespace plovrin::net {

class Transfer;

// Runs requests together on one curl multi handle, which keeps its
// connections open between batches so that they are reused for the whole
// run. HTTP/2 streams share one connection where the server offers it.
class Transfers {
public:
  Transfers();
  ~Transfers();
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;
  Transfers(Transfers&&) = delete;
  Transfers& operator=(Transfers&&) = delete;

  // Every request's outcome, in request order, with at most the calling
  // thread's request limit in flight to any one server. They start in
  // request order as room frees up.
  std::vector<Outcome> run(const HttpOptions& options, std::span<const Request> requests);

private:
  struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
  };

  // Where a transfer starts: raises when it cannot.
  void start(Transfer& transfer);
  // Where a transfer that curl has ended is taken back and its outcome made.
  Outcome finished(Transfer& transfer, CURLcode code);

  std::unique_ptr<CURLM, MultiDeleter> multi_;
};

} // namespace plovrin::net
