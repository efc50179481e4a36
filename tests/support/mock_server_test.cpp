/*
 * Exercises MockServer through net::HttpClient: routing by method and exact path, recording of
 * each request as it was sent, and scripted sequences of replies. Each test builds its own server
 * and a client whose base URL is server.url(), so the tests share no state.
 */
#include <net/http_client.hpp>
#include <support/mock_server.hpp>

#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

// Builds a request with only a method and a target, so that one table of cases can vary the method
// as well as the target.
net::Response send(net::HttpClient& client, const std::string& method, const std::string& target) {
  net::Request request;
  request.method = method;
  request.target = target;
  return client.send(request);
}

TEST(MockServer, RoutesByMethodAndExactPath) {
  MockServer server;
  server.on("GET", "/users/a%20b", Reply{.body = "get"});
  server.on("POST", "/users/a%20b", Reply{.status = 201, .body = "post"});
  server.on("GET", "/dyn", Handler([](const RecordedRequest& request) {
              return Reply{.body = request.param("n").value_or("none")};
            }));
  net::HttpClient client(net::HttpOptions{.base_url = server.url()});

  struct Case {
    std::string method;
    std::string target;
    long status;
    std::string body;
  };
  // The route key is the path without its query, so "?x=1" still reaches the GET route, while
  // another method or a trailing slash falls through to the 404 "no route" answer.
  const std::vector<Case> cases{
      {"GET", "/users/a%20b", 200, "get"},
      {"POST", "/users/a%20b", 201, "post"},
      {"GET", "/users/a%20b?x=1", 200, "get"},
      {"DELETE", "/users/a%20b", 404, "no route"},
      {"GET", "/users/a%20b/", 404, "no route"},
      {"GET", "/dyn?n=5", 200, "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.target);
    const net::Response response = send(client, c.method, c.target);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
  }
  // Requests that got 404 are recorded too, so all six cases show up.
  EXPECT_EQ(server.requests().size(), cases.size());
}

TEST(MockServer, RecordsRequestsAsSent) {
  MockServer server;
  server.on("GET", "/p", Reply{});
  net::HttpClient client(
      net::HttpOptions{.base_url = server.url(), .default_headers = {{"X-Custom", "v1"}}});

  // The query mixes a repeated key, a key without "=", an encoded "+" and a literal "+".
  client.get("/p?b=2&a=%2B+x&flag&a=3");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& request = requests[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/p");
  EXPECT_EQ(request.target, "/p?b=2&a=%2B+x&flag&a=3");
  // Decoding turns %2B into "+" and "+" into a space; the order and the duplicate "a" are kept,
  // and a bare "flag" maps to an empty value.
  EXPECT_EQ(request.query, (Pairs{{"b", "2"}, {"a", "+ x"}, {"flag", ""}, {"a", "3"}}));
  EXPECT_EQ(request.param("a"), "+ x");
  EXPECT_EQ(request.param("c"), std::nullopt);
  EXPECT_EQ(request.header("x-custom"), "v1");
  // The client's port is a field of the record, never a header.
  EXPECT_EQ(request.header("remote_port"), std::nullopt);
  EXPECT_GT(request.remote_port, 0);
}

TEST(MockServer, SequenceAnswersInTurnAndRepeatsTheLast) {
  MockServer server;
  server.on_sequence(
      "GET", "/s", {Reply{.body = "1"}, Reply{.status = 500, .body = "2"}, Reply{.body = "3"}});
  net::HttpClient client(net::HttpOptions{.base_url = server.url()});

  std::vector<std::string> bodies;
  for (int i = 0; i < 5; ++i) {
    bodies.push_back(send(client, "GET", "/s").body);
  }
  // Five requests against three replies: "1", then "2" (a 500 still carries its body), then "3"
  // repeats twice.
  EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2", "3", "3", "3"}));
}

} // namespace
} // namespace plovrin::testing
