#include <support/silent_server.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plovrin::testing {

// Binds a TCP socket to loopback on port zero, so the system picks a free port, reads that port
// back and listens without ever accepting.
SilentServer::SilentServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  ::listen(fd_, 16);
  // The port from getsockname is in network byte order.
  url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

SilentServer::~SilentServer() { ::close(fd_); }

} // namespace plovrin::testing
