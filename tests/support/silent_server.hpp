#pragma once

#include <string>

namespace plovrin::testing {

// A loopback port whose connections are accepted by the system and then
// never answered, as from a server that hangs.
class SilentServer {
public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  const std::string& url() const { return url_; }

private:
  int fd_;
  std::string url_;
};

} // namespace plovrin::testing
