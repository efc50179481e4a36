/*
 * Runs nghttpd as a child process for HTTP/2 tests. start checks that both tools exist and has
 * openssl make a key and a self-signed certificate in the server's temporary folder. It then
 * copies the given files under htdocs, picks a port and spawns the server logging to frames.log.
 * Finally it polls until the port accepts connections. The destructor signals and reaps the child
 * only while pid_ is positive.
 */
#include <process/process.hpp>
#include <support/http2_server.hpp>
#include <support/server_process.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace plovrin::testing {

namespace fs = std::filesystem;

namespace {

const char* const NGHTTPD = "/usr/sbin/nghttpd";
const char* const OPENSSL = "/usr/bin/openssl";

// A port nothing listens on now; nghttpd takes it a moment later.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Value-initialisation leaves sin_port at zero, so bind lets the kernel choose a port, which
  // getsockname then reads back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// One connect attempt whose socket is closed at once; it is true as soon as something listens on
// the port.
bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return connected;
}

} // namespace

std::unique_ptr<Http2Server> Http2Server::start(const std::map<std::string, std::string>& files,
                                                std::string& why_not) {
  for (const char* tool : {NGHTTPD, OPENSSL}) {
    // A missing tool is a reason to skip, returned in why_not with no server, not an error.
    if (::access(tool, X_OK) != 0) {
      why_not = std::string(tool) + " is not installed (nghttp2-server, openssl)";
      return nullptr;
    }
  }
  // new instead of make_unique, because the constructor is private and make_unique cannot reach
  // it.
  std::unique_ptr<Http2Server> server(new Http2Server());
  const fs::path& folder = server->folder_.path();
  const auto made =
      process::run_process(OPENSSL,
                           {"req",
                            "-x509",
                            "-newkey",
                            "ec",
                            "-pkeyopt",
                            "ec_paramgen_curve:prime256v1",
                            "-nodes",
                            "-keyout",
                            (folder / "key.pem").string(),
                            "-out",
                            (folder / "cert.pem").string(),
                            "-days",
                            "2",
                            "-subj",
                            "/CN=127.0.0.1",
                            "-addext",
                            "subjectAltName=IP:127.0.0.1"},
                           {.timeout = std::chrono::seconds(30), .environment = std::nullopt});
  // A nonzero status or a death by signal throws with openssl's standard error, since nghttpd
  // cannot start without the key and certificate.
  if (made.exit_status != 0 || made.signaled) {
    throw std::runtime_error("openssl could not make a certificate: " + made.err);
  }
  fs::create_directory(folder / "htdocs");
  for (const auto& [name, content] : files) {
    server->folder_.write("htdocs/" + name, content);
  }
  server->port_ = free_port();
  server->pid_ = spawn_server({NGHTTPD,
                               "--verbose",
                               "--address=127.0.0.1",
                               "--htdocs=" + (folder / "htdocs").string(),
                               std::to_string(server->port_),
                               (folder / "key.pem").string(),
                               (folder / "cert.pem").string()},
                              std::nullopt,
                              folder / "frames.log",
                              SIGTERM);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls every 10 ms for up to 10 s; waitpid with WNOHANG notices a server that has already
  // exited without blocking.
  while (!accepts(server->port_)) {
    int status = 0;
    if (::waitpid(server->pid_, &status, WNOHANG) == server->pid_) {
      // The child is already reaped here, so pid_ is reset to keep the destructor from signalling
      // or waiting on that id again.
      server->pid_ = -1;
      throw std::runtime_error("nghttpd ended at start: " + server->log());
    }
    if (std::chrono::steady_clock::now() > until) {
      throw std::runtime_error("nghttpd did not listen within 10 s: " + server->log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return server;
}

Http2Server::~Http2Server() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

std::string Http2Server::url() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::string Http2Server::ca_file() const { return (folder_.path() / "cert.pem").string(); }

// A log that cannot be read becomes "(no log)", so the start errors that include it can still be
// built.
std::string Http2Server::log() const {
  try {
    return read_file(folder_.path() / "frames.log");
  } catch (const std::exception&) {
    return "(no log)";
  }
}

} // namespace plovrin::testing
