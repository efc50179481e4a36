/*
 * Runs one HTTP request on a curl easy handle of its own. The constructor checks the request,
 * builds its header list and full address, and creates the handle. Then prepare sets every option
 * just before curl runs the handle, cutting the time limits to the thread's deadline. While the
 * handle runs, on_header and on_body gather the reason, header lines and body. Afterwards, result
 * turns curl's end code into a Response or a TransportError.
 */
#include <net/curl_transport_kind.hpp>
#include <net/transfer.hpp>
#include <net/url.hpp>
#include <util/web_address.hpp>

#include <algorithm>
#include <mutex>
#include <string_view>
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
  // Control bytes other than tab, and DEL, become '?'; bytes from 0x80 up stay as they are.
  std::string out(text);
  std::replace_if(
      out.begin(),
      out.end(),
      [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; },
      '?');
  return out;
}

void global_init() {
  static std::once_flag once;
  // curl_global_init runs once per process, whichever thread builds the first transfer.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long milliseconds(std::chrono::milliseconds duration) {
  // At least 1 ms, because curl reads a zero timeout as no limit; this way a deadline with nothing
  // left still times out at once.
  return static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, duration.count()));
}

std::string url_for(const HttpOptions& options, const Request& request) {
  const bool absolute = util::has_web_scheme(request.target);
  // A relative target is appended to base_url as it is, with no slash added between them.
  std::string url = absolute ? request.target : options.base_url + request.target;
  // Only these two schemes, written out: for an address without one, curl
  // would guess http:// and could send a token unencrypted.
  if (!util::has_web_scheme(url)) {
    throw TransportError(TransportKind::InvalidURL,
                         "the address must begin with https:// or http://");
  }
  // Query pairs go after any query already in the address: "/x?a=1" plus b=2 gives "/x?a=1&b=2",
  // and "/x" gives "/x?b=2".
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

} // namespace

// The request and options are kept by address for prepare and the callbacks, so both must outlive
// the Transfer.
Transfer::Transfer(const HttpOptions& options, const Request& request)
    : options_(&options), request_(&request) {
  if (!is_token(request.method)) {
    throw InvalidRequest("invalid request method");
  }
  check_headers(request.headers);
  for (const auto& [name, value] : options.default_headers) {
    append_header(name, value);
  }
  for (const auto& [name, value] : request.headers) {
    append_header(name, value);
  }
  // The address is built and checked before the handle exists, so a bad one creates no handle.
  url_ = url_for(options, request);
  server_ = server_name(url_);
  global_init();
  curl_.reset(curl_easy_init());
  if (!curl_) {
    throw TransportError(TransportKind::Other, "could not create the HTTP client");
  }
}

Transfer::~Transfer() = default;

void Transfer::append_header(const std::string& name, const std::string& value) {
  // "Name;" is curl's way to send a header with an empty value; "Name:" would remove it.
  const std::string line = value.empty() ? name + ";" : name + ": " + value;
  // On failure, the list built so far stays intact and owned by headers_.
  curl_slist* grown = curl_slist_append(headers_.get(), line.c_str());
  if (grown == nullptr) {
    throw TransportError(TransportKind::Other, "out of memory while building the request");
  }
  // Once the list exists, curl_slist_append returns the same head, which reset would free as the
  // old value; releasing it first keeps the list.
  static_cast<void>(headers_.release());
  headers_.reset(grown);
}

size_t Transfer::on_body(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<Transfer*>(user);
  const size_t length = size * count;
  const std::size_t cap = self->options_->max_body;
  // This is the room left, computed without underflow: with a cap of 100 and 90 bytes held, a
  // 20-byte chunk exceeds the 10 left.
  if (length > cap - std::min(cap, self->response_.body.size())) {
    self->too_large_ = true;
    // Taking fewer bytes than offered makes curl end the transfer with a write error; too_large_
    // lets fail report it as a too-large body instead.
    return 0;
  }
  self->response_.body.append(data, length);
  return length;
}

size_t Transfer::on_header(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<Transfer*>(user);
  const size_t length = size * count;
  const std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {
    // A new status line (after "100 Continue", for instance) starts a fresh response.
    self->header_lines_.clear();
    self->response_.reason.clear();
    // "HTTP/1.1 200 OK" gives the reason "OK"; a status line with no text after the code leaves it
    // empty.
    const auto code_start = line.find(' ');
    const auto reason_start =
        code_start == std::string_view::npos ? code_start : line.find(' ', code_start + 1);
    if (reason_start != std::string_view::npos) {
      self->response_.reason = printable(trim_blanks(line.substr(reason_start + 1)));
    }
    return length;
  }
  const auto trimmed = trim_blanks(line);
  if (trimmed.empty()) {
    return length;
  }
  // Tested on the untrimmed line, since trimming removes the leading blank that marks a
  // continuation.
  if ((line.front() == ' ' || line.front() == '\t') && !self->header_lines_.empty()) {
    // An old-style continuation line extends the previous value.
    self->header_lines_.back().second += " " + std::string(trimmed);
    return length;
  }
  const auto colon = trimmed.find(':');
  if (colon == std::string_view::npos) {
    return length;
  }
  self->header_lines_.emplace_back(std::string(trim_blanks(trimmed.substr(0, colon))),
                                   std::string(trim_blanks(trimmed.substr(colon + 1))));
  return length;
}

// Ends the transfer once the thread's deadline has passed, even while
// nothing arrives: curl asks at least about once a second.
int Transfer::on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Returning 1 makes curl abort the transfer, and fail then finds the deadline passed and reports
  // a timeout.
  const auto* self = static_cast<const Transfer*>(user);
  return self->deadline_ != nullptr && self->deadline_->passed() ? 1 : 0;
}

// `limit`, or what is left before the deadline when that is sooner.
std::chrono::milliseconds Transfer::bounded(std::chrono::milliseconds limit) const {
  return deadline_ == nullptr ? limit : std::min(limit, deadline_->left());
}

void Transfer::out_of_time(bool sent) const {
  // A transfer that had got as far as sending counts as a read timeout; otherwise it counts as a
  // connect timeout.
  throw TransportError(sent ? TransportKind::ReadTimeout : TransportKind::ConnectTimeout,
                       "timed out after " + std::to_string(deadline_->budget().count()) + " s");
}

void Transfer::set(CURLoption option, auto value) const {
  if (curl_easy_setopt(curl_.get(), option, value) != CURLE_OK) {
    throw TransportError(TransportKind::Other, "could not configure the HTTP client");
  }
}

void Transfer::prepare() {
  deadline_ = current_deadline();
  if (deadline_ != nullptr && deadline_->passed()) {
    out_of_time(false);
  }
  const HttpOptions& options = *options_;
  const Request& request = *request_;
  // Cleared so that fail reads only this run's message; when curl writes none, its generic text
  // for the code is used.
  error_buffer_[0] = '\0';
  set(CURLOPT_ERRORBUFFER, error_buffer_.data());
  set(CURLOPT_URL, url_.c_str());
  // HTTP/2 where the server offers it over TLS; plain http stays HTTP/1.1.
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  // Another request to a server that may multiplex waits for its connection
  // rather than opening one of its own.
  set(CURLOPT_PIPEWAIT, 1L);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) {
    set(CURLOPT_CAINFO, options.ca_file.c_str());
  }
  set(CURLOPT_ACCEPT_ENCODING, "");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_TCP_KEEPALIVE, 1L);
  set(CURLOPT_USERAGENT, options.user_agent.c_str());
  set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(bounded(options.connect_timeout)));
  // curl counts the stall limit in whole seconds.
  set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(CURLOPT_LOW_SPEED_TIME, (milliseconds(options.stall_timeout) + 999) / 1000);
  set(CURLOPT_TIMEOUT_MS, milliseconds(bounded(options.total_timeout)));
  // The progress callback is set up only when there is a deadline; NOPROGRESS 0 is what makes curl
  // call it.
  if (deadline_ != nullptr) {
    set(CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
    set(CURLOPT_XFERINFODATA, this);
    set(CURLOPT_NOPROGRESS, 0L);
  }
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body));
  set(CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  set(CURLOPT_WRITEDATA, this);
  set(CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  set(CURLOPT_HEADERDATA, this);
  set(CURLOPT_HTTPHEADER, headers_.get());
  if (request.method == "GET") {
    set(CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else {
    // POST always sends a body, an empty one included; other methods send one only when it is
    // non-empty. The size is set first so that COPYPOSTFIELDS copies exactly that many bytes into
    // curl's own store.
    if (request.method == "POST" || !request.body.empty()) {
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      set(CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    // Any method but POST, such as PUT, sends its body as curl's POST data under its own method
    // name.
    if (request.method != "POST") {
      set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
  }
}

void Transfer::fail(CURLcode code) const {
  // Both the announced length and the decoded body are held against the cap.
  if (too_large_ || code == CURLE_FILESIZE_EXCEEDED) {
    throw TransportError(TransportKind::ResponseTooLarge,
                         "response body larger than " + std::to_string(options_->max_body) +
                             " bytes");
  }
  curl_off_t pretransfer = 0;
  // A pretransfer time above zero means curl got as far as being ready to send; it decides between
  // connect and read failures.
  curl_easy_getinfo(curl_.get(), CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
  // A passed deadline outranks curl's own error, so an abort by on_progress reads as a timeout.
  if (deadline_ != nullptr && deadline_->passed()) {
    out_of_time(pretransfer > 0);
  }
  std::string message = one_line(error_buffer_.data());
  if (message.empty()) {
    message = curl_easy_strerror(code);
  }
  throw TransportError(transport_kind_of(code, pretransfer > 0, message), message);
}

Response Transfer::result(CURLcode code) {
  if (code != CURLE_OK) {
    // A failed transfer drops whatever body and reason it gathered before raising.
    response_ = Response{};
    fail(code);
  }
  curl_easy_getinfo(curl_.get(), CURLINFO_RESPONSE_CODE, &response_.status);
  // Only the last response's headers are here, since each status line cleared the list.
  for (auto& [name, value] : header_lines_) {
    response_.headers.add(std::move(name), std::move(value));
  }
  header_lines_.clear();
  return std::exchange(response_, Response{});
}

} // namespace plovrin::net
