#include <net/curl_transport_kind.hpp>
#include <net/deadline.hpp>
#include <net/host_rules.hpp>
#include <net/http_client.hpp>
#include <net/request_observer.hpp>
#include <net/url.hpp>
#include <util/web_address.hpp>

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <utility>

namespace plovrin::net {

namespace {

std::string_view trim_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// One line, whatever curl wrote.
std::string one_line(std::string_view text) {
  std::string out(trim_blanks(text));
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return out;
}

// The reason phrase comes from the server and may end up on a terminal.
std::string printable(std::string_view text) {
  std::string out(text);
  std::replace_if(
      out.begin(),
      out.end(),
      [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; },
      '?');
  return out;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

void append_header(Slist& list, const std::string& name, const std::string& value) {
  // "Name;" is curl's way to send a header with an empty value; "Name:" would remove it.
  const std::string line = value.empty() ? name + ";" : name + ": " + value;
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) {
    throw TransportError(TransportKind::Other, "out of memory while building the request");
  }
  static_cast<void>(list.release());
  list.reset(grown);
}

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long milliseconds(std::chrono::milliseconds duration) {
  return static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, duration.count()));
}

} // namespace

struct HttpClient::Impl {
  // Nested rather than file-local: a member's type must not have internal
  // linkage when the file is compiled together with others.
  struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  };

  HttpOptions options;
  std::unique_ptr<CURL, EasyDeleter> curl;
  std::array<char, CURL_ERROR_SIZE> error_buffer{};

  // State of the transfer under way, filled by the callbacks.
  const Deadline* deadline = nullptr;
  Response response;
  HeaderList header_lines;
  bool too_large = false;

  std::string url_for(const Request& request) const {
    const bool absolute = util::has_web_scheme(request.target);
    std::string url = absolute ? request.target : options.base_url + request.target;
    // Only these two schemes, written out: for an address without one, curl
    // would guess http:// and could send a token unencrypted.
    if (!util::has_web_scheme(url)) {
      throw TransportError(TransportKind::InvalidURL,
                           "the address must begin with https:// or http://");
    }
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [name, value] : request.query) {
      url += separator;
      url += encode_query_component(name);
      url += '=';
      url += encode_query_component(value);
      separator = '&';
    }
    return url;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const size_t length = size * count;
    if (length >
        self->options.max_body - std::min(self->options.max_body, self->response.body.size())) {
      self->too_large = true;
      return 0;
    }
    self->response.body.append(data, length);
    return length;
  }

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const size_t length = size * count;
    const std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
      // A new status line (after "100 Continue", for instance) starts a fresh response.
      self->header_lines.clear();
      self->response.reason.clear();
      const auto code_start = line.find(' ');
      const auto reason_start =
          code_start == std::string_view::npos ? code_start : line.find(' ', code_start + 1);
      if (reason_start != std::string_view::npos) {
        self->response.reason = printable(trim_blanks(line.substr(reason_start + 1)));
      }
      return length;
    }
    const auto trimmed = trim_blanks(line);
    if (trimmed.empty()) {
      return length;
    }
    if ((line.front() == ' ' || line.front() == '\t') && !self->header_lines.empty()) {
      // An old-style continuation line extends the previous value.
      self->header_lines.back().second += " " + std::string(trimmed);
      return length;
    }
    const auto colon = trimmed.find(':');
    if (colon == std::string_view::npos) {
      return length;
    }
    self->header_lines.emplace_back(std::string(trim_blanks(trimmed.substr(0, colon))),
                                    std::string(trim_blanks(trimmed.substr(colon + 1))));
    return length;
  }

  // Ends the transfer once the thread's deadline has passed, even while
  // nothing arrives: curl asks at least about once a second.
  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* self = static_cast<const Impl*>(user);
    return self->deadline != nullptr && self->deadline->passed() ? 1 : 0;
  }

  // `limit`, or what is left before the deadline when that is sooner.
  std::chrono::milliseconds bounded(std::chrono::milliseconds limit) const {
    return deadline == nullptr ? limit : std::min(limit, deadline->left());
  }

  [[noreturn]] void out_of_time(bool sent) const {
    throw TransportError(sent ? TransportKind::ReadTimeout : TransportKind::ConnectTimeout,
                         "timed out after " + std::to_string(deadline->budget().count()) + " s");
  }

  void set(CURLoption option, auto value) const {
    if (curl_easy_setopt(curl.get(), option, value) != CURLE_OK) {
      throw TransportError(TransportKind::Other, "could not configure the HTTP client");
    }
  }

  void configure(const Request& request, const std::string& url, const Slist& headers) {
    // A reset keeps the open connections, so they are still reused.
    curl_easy_reset(curl.get());
    error_buffer[0] = '\0';
    set(CURLOPT_ERRORBUFFER, error_buffer.data());
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TCP_KEEPALIVE, 1L);
    set(CURLOPT_USERAGENT, options.user_agent.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(bounded(options.connect_timeout)));
    // curl counts the stall limit in whole seconds.
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, (milliseconds(options.stall_timeout) + 999) / 1000);
    set(CURLOPT_TIMEOUT_MS, milliseconds(bounded(options.total_timeout)));
    if (deadline != nullptr) {
      set(CURLOPT_XFERINFOFUNCTION, &Impl::on_progress);
      set(CURLOPT_XFERINFODATA, this);
      set(CURLOPT_NOPROGRESS, 0L);
    }
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body));
    set(CURLOPT_WRITEFUNCTION, &Impl::on_body);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_HEADERFUNCTION, &Impl::on_header);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "GET") {
      set(CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
      set(CURLOPT_NOBODY, 1L);
    } else {
      if (request.method == "POST" || !request.body.empty()) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        set(CURLOPT_COPYPOSTFIELDS, request.body.c_str());
      }
      if (request.method != "POST") {
        set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
      }
    }
  }

  // Waits until the host's rules let the request start, but never past the deadline.
  void wait_turn(HostRules& host, const Request& request) const {
    // How often to ask again while a request that must not overlap is under
    // way on another thread.
    constexpr std::chrono::milliseconds poll{10};
    for (;;) {
      const auto now = options.steady_clock();
      const auto start = host.before(options.polite, request, now);
      const auto wait = start ? std::chrono::ceil<std::chrono::milliseconds>(*start - now) : poll;
      if (wait.count() > 0) {
        options.sleep(bounded(wait));
      }
      if (start) {
        return;
      }
      if (deadline != nullptr && deadline->passed()) {
        out_of_time(false);
      }
    }
  }

  // One sending of the request, and the answer whatever its status.
  Response perform(const Request& request, const std::string& url, const Slist& headers) {
    if (deadline != nullptr && deadline->passed()) {
      out_of_time(false);
    }
    response = Response{};
    header_lines.clear();
    too_large = false;
    configure(request, url, headers);
    const CURLcode code = curl_easy_perform(curl.get());
    notify_request_sent();
    if (code != CURLE_OK) {
      response = Response{};
      fail(code);
    }
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
    for (auto& [name, value] : header_lines) {
      response.headers.add(std::move(name), std::move(value));
    }
    return std::exchange(response, Response{});
  }

  [[noreturn]] void fail(CURLcode code) const {
    // Both the announced length and the decoded body are held against the cap.
    if (too_large || code == CURLE_FILESIZE_EXCEEDED) {
      throw TransportError(TransportKind::ResponseTooLarge,
                           "response body larger than " + std::to_string(options.max_body) +
                               " bytes");
    }
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    if (deadline != nullptr && deadline->passed()) {
      out_of_time(pretransfer > 0);
    }
    std::string message = one_line(error_buffer.data());
    if (message.empty()) {
      message = curl_easy_strerror(code);
    }
    throw TransportError(transport_kind_of(code, pretransfer > 0, message), message);
  }
};

HttpClient::HttpClient(HttpOptions options) : impl_(std::make_unique<Impl>()) {
  check_headers(options.default_headers);
  impl_->options = std::move(options);
  global_init();
  impl_->curl.reset(curl_easy_init());
  if (!impl_->curl) {
    throw TransportError(TransportKind::Other, "could not create the HTTP client");
  }
}

HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

const std::string& HttpClient::base_url() const noexcept { return impl_->options.base_url; }

Response HttpClient::send(const Request& request) {
  if (!is_token(request.method)) {
    throw InvalidRequest("invalid request method");
  }
  check_headers(request.headers);
  Slist headers;
  for (const auto& [name, value] : impl_->options.default_headers) {
    append_header(headers, name, value);
  }
  for (const auto& [name, value] : request.headers) {
    append_header(headers, name, value);
  }
  const std::string url = impl_->url_for(request);
  const HttpOptions& options = impl_->options;
  HostRules& host = rules_of_host(url);
  impl_->deadline = current_deadline();
  for (int retries = 0;; ++retries) {
    impl_->wait_turn(host, request);
    Response response;
    try {
      response = impl_->perform(request, url, headers);
    } catch (...) {
      host.after(options.polite, request, nullptr, retries, options.wall_clock(), {});
      throw;
    }
    const auto wait = host.after(options.polite,
                                 request,
                                 &response,
                                 retries,
                                 options.wall_clock(),
                                 impl_->bounded(options.total_timeout));
    if (!wait) {
      return response;
    }
    options.sleep(*wait);
  }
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
