#pragma once

#include <net/deadline.hpp>
#include <net/http_client.hpp>

#include <curl/curl.h>

#include <array>
#include <memory>
#include <string>

namespace plovrin::net {

// One request on a curl handle of its own, and what its callbacks gather of
// the answer. Curl holds its address, so it is neither copied nor moved.
class Transfer {
public:
  // Raises InvalidRequest or TransportError for a request that cannot be
  // sent; nothing is sent yet.
  Transfer(const HttpOptions& options, const Request& request);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  Transfer(Transfer&&) = delete;
  Transfer& operator=(Transfer&&) = delete;

  CURL* handle() const { return curl_.get(); }
  const std::string& url() const { return url_; }
  // The server it goes to ("HOST" or "HOST:PORT"), which bounds how many run at once.
  const std::string& server() const { return server_; }

  // Sets the handle up to run now, with its time limits cut to what is left
  // before the calling thread's deadline; raises TransportError when that
  // deadline has already passed.
  void prepare();

  // The answer once curl has ended the transfer with `code`; raises
  // TransportError when it brought no complete answer.
  Response result(CURLcode code);

private:
  struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  };
  struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };

  static size_t on_body(char* data, size_t size, size_t count, void* user);
  static size_t on_header(char* data, size_t size, size_t count, void* user);
  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  std::chrono::milliseconds bounded(std::chrono::milliseconds limit) const;
  [[noreturn]] void out_of_time(bool sent) const;
  void set(CURLoption option, auto value) const;
  void append_header(const std::string& name, const std::string& value);
  [[noreturn]] void fail(CURLcode code) const;

  const HttpOptions* options_;
  const Request* request_;
  std::string url_;
  std::string server_;
  std::unique_ptr<curl_slist, SlistDeleter> headers_;
  std::unique_ptr<CURL, EasyDeleter> curl_;
  std::array<char, CURL_ERROR_SIZE> error_buffer_{};
  const Deadline* deadline_ = nullptr;
  Response response_;
  HeaderList header_lines_;
  bool too_large_ = false;
};

} // namespace plovrin::net
