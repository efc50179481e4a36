#include <net/http_client.hpp>
#include <net/transfers.hpp>

#include <utility>

namespace plovrin::net {

struct HttpClient::Impl {
  HttpOptions options;
  Transfers transfers;
};

Response Outcome::take() {
  if (failure) {
    std::rethrow_exception(failure);
  }
  return std::move(response);
}

HttpClient::HttpClient(HttpOptions options) : impl_(std::make_unique<Impl>()) {
  check_headers(options.default_headers);
  impl_->options = std::move(options);
}

HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

const std::string& HttpClient::base_url() const noexcept { return impl_->options.base_url; }

Response HttpClient::send(const Request& request) {
  return send_together(std::span(&request, 1)).front().take();
}

std::vector<Outcome> HttpClient::send_together(std::span<const Request> requests) {
  return impl_->transfers.run(impl_->options, requests);
}

Response HttpClient::get(std::string_view target, const Query& query) {
  Request request;
  request.target = std::string(target);
  request.query = query;
  Response response = send(request);
  require_success(response);
  return response;
}

Response HttpClient::post(std::string_view target, std::string body, const HeaderList& headers) {
  Request request;
  request.method = "POST";
  request.target = std::string(target);
  request.headers = headers;
  request.body = std::move(body);
  Response response = send(request);
  require_success(response);
  return response;
}

const Response& require_success(const Response& response) {
  if (response.status < 200 || response.status > 299) {
    throw HttpStatusError(response.status, response.reason, response.headers);
  }
  return response;
}

} // namespace plovrin::net
