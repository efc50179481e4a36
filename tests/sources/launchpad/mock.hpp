#pragma once

#include <net/http_client.hpp>
#include <support/mock_server.hpp>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace plovrin::testing {

// A loopback Launchpad web service with the person "jdoe", who has no PPA
// until a test sets the route of jdoe's PPAs. Named operations of the person
// are answered by the handler set for their name; every other route is set on
// `server` directly.
class LaunchpadMock {
public:
  LaunchpadMock() {
    server.on("GET", "/devel/~jdoe", Handler([this](const RecordedRequest& request) {
                const auto operation = request.param("ws.op");
                if (!operation) {
                  return Reply{.body = nlohmann::json{{"self_link", api("~jdoe")},
                                                      {"web_link", "https://launchpad.net/~jdoe"},
                                                      {"name", "jdoe"},
                                                      {"display_name", "Jane Doe"},
                                                      {"ppas_collection_link", api(PPAS)}}
                                           .dump()};
                }
                const auto handler = operations_.find(*operation);
                return handler == operations_.end()
                           ? Reply{.status = 400,
                                   .body = "No such operation: " + *operation,
                                   .content_type = "text/plain"}
                           : handler->second(request);
              }));
    server.on(
        "GET", "/devel/" + PPAS, Reply{.body = R"({"start": 0, "total_size": 0, "entries": []})"});
  }

  // The path of jdoe's PPAs below the API root.
  static inline const std::string PPAS = "~jdoe/ppas";

  std::string root() const { return server.url() + "/"; }
  std::string api(const std::string& path) const { return server.url() + "/devel/" + path; }

  // Must be called before the run starts.
  void on_operation(const std::string& operation, Handler handler) {
    operations_[operation] = std::move(handler);
  }

  // The handler set for the operation, so a test can answer some of its
  // requests itself and pass the others on.
  Handler operation(const std::string& name) const { return operations_.at(name); }

  // Answers with `pages` in turn: each page but the last links to the next
  // one through `next_collection_link`, which repeats the query's parameters
  // (as the service does) and adds `memo` and `ws.start`.
  Handler paged(const std::string& path, std::vector<nlohmann::json> pages) const {
    return [this, path, pages](const RecordedRequest& request) {
      const std::size_t index = std::stoul(request.param("ws.start").value_or("0"));
      nlohmann::json body{{"start", index}, {"entries", pages.at(index)}};
      if (index + 1 < pages.size()) {
        std::string next = server.url() + path + "?";
        for (const auto& [name, value] : request.query) {
          if (name != "ws.size" && name != "memo" && name != "ws.start") {
            next +=
                net::encode_query_component(name) + "=" + net::encode_query_component(value) + "&";
          }
        }
        const std::string start = std::to_string(index + 1);
        body["next_collection_link"] = next + "memo=" + start + "&ws.start=" + start;
      }
      return Reply{.body = body.dump()};
    };
  }

  MockServer server;

private:
  std::map<std::string, Handler> operations_;
};

} // namespace plovrin::testing
