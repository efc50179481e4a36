/*
 * Checks the one-line summaries that describe_launchpad_failure gives for HTTP error answers,
 * transport failures and other exceptions.
 */
#include <net/errors.hpp>
#include <sources/launchpad/failure_description.hpp>

#include <gtest/gtest.h>

namespace plovrin::sources::launchpad {
namespace {

// Builds an HTTP status error from a status, a reason and header pairs; the pairs are taken by
// value so they can be moved into the headers.
net::HttpStatusError answer(long status,
                            std::string reason,
                            std::vector<std::pair<std::string, std::string>> headers = {}) {
  net::Headers all;
  for (auto& [name, value] : headers) {
    all.add(std::move(name), std::move(value));
  }
  return net::HttpStatusError(status, std::move(reason), std::move(all));
}

TEST(LaunchpadErrorSummary, ErrorAnswers) {
  struct Case {
    net::HttpStatusError failure;
    std::string expected;
  };
  // The OOPS header is matched whatever its case. Its value gets an "OOPS-" prefix unless it
  // already starts with that exact text, so "oops-1a2b" becomes "OOPS-oops-1a2b". An empty value
  // or reason adds nothing.
  const std::vector<Case> cases{
      {answer(404, "Not Found"), "HTTPStatusError: HTTP 404 Not Found"},
      {answer(404, ""), "HTTPStatusError: HTTP 404"},
      {answer(500, "Internal Server Error", {{"x-lazr-oopsid", "1A2B3C"}}),
       "HTTPStatusError: HTTP 500 Internal Server Error OOPS-1A2B3C"},
      {answer(503, "Service Unavailable", {{"X-Lazr-OopsId", "OOPS-1A2B3C"}}),
       "HTTPStatusError: HTTP 503 Service Unavailable OOPS-1A2B3C"},
      {answer(500, "Internal Server Error", {{"X-lazr-oopsid", "oops-1a2b"}}),
       "HTTPStatusError: HTTP 500 Internal Server Error OOPS-oops-1a2b"},
      {answer(502, "Bad Gateway", {{"x-lazr-oopsid", ""}}),
       "HTTPStatusError: HTTP 502 Bad Gateway"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(describe_launchpad_failure(c.failure), c.expected);
  }
}

TEST(LaunchpadErrorSummary, FailuresWithoutAnswer) {
  // Only the first line of a transport message is kept, an empty message falls back to the kind's
  // name, and exceptions of other types are labelled "Error".
  EXPECT_EQ(describe_launchpad_failure(net::TransportError(net::TransportKind::ConnectError,
                                                           "connection refused\nmore detail")),
            "ConnectError: connection refused");
  EXPECT_EQ(describe_launchpad_failure(net::TransportError(net::TransportKind::ReadTimeout, "")),
            "ReadTimeout: ReadTimeout");
  EXPECT_EQ(describe_launchpad_failure(std::runtime_error("odd")), "Error: odd");
}

} // namespace
} // namespace plovrin::sources::launchpad
