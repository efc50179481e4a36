#pragma once

#include <net/http_client.hpp>
#include <sources/debian_bts/bug_status.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources::debian_bts {

// The operations of the debbugs SOAP interface that the source needs, over
// one HTTP client so that its calls share a connection. Raises SoapFault,
// SoapDecodeError, net::HttpStatusError (a status outside 200-299 without a
// SOAP fault) and the transport failures of the HTTP client.
class SoapClient {
public:
  // Requests time out as every HTTP request does (30 s per network wait).
  explicit SoapClient(std::string endpoint);
  // Holds an open HTTP connection, which is neither copied nor moved.
  SoapClient(const SoapClient&) = delete;
  SoapClient& operator=(const SoapClient&) = delete;

  // The numbers of the bugs whose `key` (such as "submitter" or "owner") is `value`.
  std::vector<BugNumber> get_bugs(std::string_view key, std::string_view value);

  // The status records of the given bugs, in one request; unknown numbers are
  // left out by the server.
  std::vector<BugStatus> get_status(const std::vector<BugNumber>& numbers);

  // The messages of one bug's log, each with its full mail header.
  std::vector<LogMessage> get_bug_log(BugNumber number);

private:
  std::string call(std::string envelope);

  net::HttpClient http_;
};

} // namespace plovrin::sources::debian_bts
