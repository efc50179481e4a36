#include <net/errors.hpp>
#include <sources/debian_bts/client.hpp>
#include <sources/debian_bts/soap_envelope.hpp>
#include <sources/debian_bts/soap_response.hpp>

namespace plovrin::sources::debian_bts {

SoapClient::SoapClient(std::string endpoint)
    : http_(net::HttpOptions{
          .base_url = std::move(endpoint),
          .default_headers = {{"User-Agent", "plovrin/" PLOVRIN_VERSION}},
      }) {}

std::vector<BugNumber> SoapClient::get_bugs(std::string_view key, std::string_view value) {
  return parse_get_bugs_response(call(get_bugs_envelope(key, value)));
}

std::vector<BugStatus> SoapClient::get_status(const std::vector<BugNumber>& numbers) {
  return parse_get_status_response(call(get_status_envelope(numbers)));
}

std::vector<LogMessage> SoapClient::get_bug_log(BugNumber number) {
  return parse_get_bug_log_response(call(get_bug_log_envelope(number)));
}

// Faults come with status 500, so the body is read before the status decides.
std::string SoapClient::call(std::string envelope) {
  net::Request request;
  request.method = "POST";
  request.headers = {
      {"Content-Type", "text/xml; charset=utf-8"},
      {"SOAPAction", "\"Debbugs/SOAP\""},
  };
  request.body = std::move(envelope);
  net::Response response = http_.send(request);
  if (response.status < 200 || response.status > 299) {
    if (auto fault = find_fault(response.body)) {
      throw *fault;
    }
    throw net::HttpStatusError(response.status, response.reason, response.headers);
  }
  return std::move(response.body);
}

} // namespace plovrin::sources::debian_bts
