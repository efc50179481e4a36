#include <net/http_client.hpp>
#include <support/mock_server.hpp>
#include <util/text.hpp>

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

namespace plovrin::testing {

namespace {

// httplib adds these to the request headers itself.
bool is_added_by_server(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

RecordedRequest record(const httplib::Request& req) {
  RecordedRequest recorded;
  recorded.method = req.method;
  recorded.target = req.target;
  const auto question = req.target.find('?');
  recorded.path = req.target.substr(0, question);
  if (question != std::string::npos) {
    recorded.query = net::decode_query(std::string_view(req.target).substr(question + 1));
  }
  for (const auto& [name, value] : req.headers) {
    if (!is_added_by_server(name)) {
      recorded.headers.emplace_back(name, value);
    }
  }
  recorded.body = req.body;
  recorded.remote_port = req.remote_port;
  return recorded;
}

} // namespace

std::optional<std::string> RecordedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (util::equals_ignoring_case(key, name)) {
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::string> RecordedRequest::param(const std::string& name) const {
  for (const auto& [key, value] : query) {
    if (key == name) {
      return value;
    }
  }
  return std::nullopt;
}

struct MockServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::map<std::pair<std::string, std::string>, Handler> routes;
  std::vector<RecordedRequest> requests;
  bool stopping = false;
  std::condition_variable stop_signal;
  std::chrono::milliseconds most_jitter{0};
  std::mt19937 jitter_source;

  void serve(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest recorded = record(req);
    Handler handler;
    {
      std::lock_guard lock(mutex);
      requests.push_back(recorded);
      const auto route = routes.find({recorded.method, recorded.path});
      if (route != routes.end()) {
        handler = route->second;
      }
    }
    Reply reply;
    if (handler) {
      reply = handler(recorded);
    } else {
      reply.status = 404;
      reply.body = "no route";
      reply.content_type = "text/plain";
    }
    if (most_jitter.count() > 0) {
      std::lock_guard lock(mutex);
      reply.delay += std::chrono::milliseconds(
          std::uniform_int_distribution<long long>(0, most_jitter.count())(jitter_source));
    }
    if (reply.delay.count() > 0) {
      // Cut short when the server stops, so that tearing down never waits for it.
      std::unique_lock lock(mutex);
      stop_signal.wait_for(lock, reply.delay, [this] { return stopping; });
    }
    res.status = reply.status;
    std::string content_type = reply.content_type;
    for (const auto& [name, value] : reply.headers) {
      // A Content-Type among the headers wins rather than being sent twice.
      if (util::equals_ignoring_case(name, "Content-Type")) {
        content_type = value;
      } else {
        res.set_header(name, value);
      }
    }
    res.set_content(reply.body, content_type);
  }
};

MockServer::MockServer() : impl_(std::make_unique<Impl>()) {
  auto& server = impl_->server;
  const auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
    impl->serve(req, res);
  };
  server.Get(".*", handler);
  server.Post(".*", handler);
  server.Put(".*", handler);
  server.Patch(".*", handler);
  server.Delete(".*", handler);
  server.Options(".*", handler);
  // Headers and body go out in separate writes; without this each answer
  // waits for the client's delayed acknowledgement.
  server.set_tcp_nodelay(true);
  // An idle connection held open by a client would otherwise delay stop() by seconds.
  server.set_keep_alive_timeout(1);
  // httplib closes a connection after five requests by default, which would
  // hide whether a client keeps one connection for a whole run.
  server.set_keep_alive_max_count(1000);
  impl_->port = server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) {
    throw std::runtime_error("mock server: cannot bind to 127.0.0.1");
  }
  impl_->thread = std::thread([&server] { server.listen_after_bind(); });
  // stop() only takes effect once the server runs.
  while (!server.is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

MockServer::~MockServer() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->stop_signal.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

int MockServer::port() const { return impl_->port; }

std::string MockServer::url() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void MockServer::delay_randomly(std::chrono::milliseconds most, unsigned seed) {
  std::lock_guard lock(impl_->mutex);
  impl_->most_jitter = most;
  impl_->jitter_source.seed(seed);
}

void MockServer::on(const std::string& method, const std::string& path, Reply reply) {
  on(method, path, Handler([reply = std::move(reply)](const RecordedRequest&) { return reply; }));
}

void MockServer::on(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[{method, path}] = std::move(handler);
}

void MockServer::on_sequence(const std::string& method,
                             const std::string& path,
                             std::vector<Reply> replies) {
  if (replies.empty()) {
    throw std::invalid_argument("mock server: on_sequence needs at least one reply");
  }
  auto shared = std::make_shared<std::vector<Reply>>(std::move(replies));
  auto next = std::make_shared<std::size_t>(0);
  // The handler runs under no lock of ours, but the server answers on several
  // threads; a mutex of its own keeps the count right.
  auto guard = std::make_shared<std::mutex>();
  on(method, path, Handler([shared, next, guard](const RecordedRequest&) {
       std::lock_guard lock(*guard);
       const Reply& reply = (*shared)[std::min(*next, shared->size() - 1)];
       ++*next;
       return reply;
     }));
}

std::vector<RecordedRequest> MockServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::size_t MockServer::connection_count() const {
  std::lock_guard lock(impl_->mutex);
  std::set<int> ports;
  for (const auto& request : impl_->requests) {
    ports.insert(request.remote_port);
  }
  return ports.size();
}

} // namespace plovrin::testing
