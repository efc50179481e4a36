#pragma once

#include <support/run_binary.hpp>

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

namespace plovrin::testing {

// nghttp2's nghttpd on 127.0.0.1 and a free port, serving `files` over TLS
// with a throw-away certificate (made with the openssl tool) that only the
// file `ca_file()` vouches for, and logging every HTTP/2 frame. Stopped, by
// its process id, with the object (or, should the test program die, by the
// signal the kernel sends it then).
class Http2Server {
public:
  // The running server; nothing, with the reason in `why_not`, when this
  // machine lacks nghttpd or openssl. A server that is there but fails to
  // start raises std::runtime_error.
  static std::unique_ptr<Http2Server> start(const std::map<std::string, std::string>& files,
                                            std::string& why_not);

  Http2Server(const Http2Server&) = delete;
  Http2Server& operator=(const Http2Server&) = delete;
  ~Http2Server();

  std::string url() const; // "https://127.0.0.1:PORT"
  std::string ca_file() const;
  // The frames logged so far.
  std::string log() const;

private:
  Http2Server() = default;

  TempDir folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};

} // namespace plovrin::testing
