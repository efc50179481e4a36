#include <net/request_limit.hpp>
#include <net/request_observer.hpp>
#include <net/transfer.hpp>
#include <net/transfers.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <string>

namespace plovrin::net {

namespace {

void set(CURLM* multi, CURLMoption option, long value) {
  if (curl_multi_setopt(multi, option, value) != CURLM_OK) {
    throw TransportError(TransportKind::Other, "could not configure the HTTP client");
  }
}

} // namespace

Transfers::Transfers() : multi_(curl_multi_init()) {
  if (!multi_) {
    throw TransportError(TransportKind::Other, "could not create the HTTP client");
  }
  set(multi_.get(), CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
}

Transfers::~Transfers() = default;

void Transfers::start(Transfer& transfer, std::size_t index) {
  transfer.prepare();
  curl_easy_setopt(transfer.handle(), CURLOPT_PRIVATE, reinterpret_cast<void*>(index));
  if (curl_multi_add_handle(multi_.get(), transfer.handle()) != CURLM_OK) {
    throw TransportError(TransportKind::Other, "could not start the request");
  }
}

Outcome Transfers::finished(Transfer& transfer, CURLcode code) {
  curl_multi_remove_handle(multi_.get(), transfer.handle());
  notify_request_sent();
  Outcome outcome;
  try {
    outcome.response = transfer.result(code);
  } catch (const Failure&) {
    outcome.failure = std::current_exception();
  }
  return outcome;
}

std::vector<Outcome> Transfers::run(const HttpOptions& options, std::span<const Request> requests) {
  const std::size_t limit = current_request_limit();
  // A server offering HTTP/2 gets one connection with up to `limit` streams;
  // any other up to `limit` connections.
  set(multi_.get(), CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(limit));
  set(multi_.get(), CURLMOPT_MAX_CONCURRENT_STREAMS, static_cast<long>(limit));

  std::vector<Outcome> outcomes(requests.size());
  std::vector<std::unique_ptr<Transfer>> transfers(requests.size());
  std::deque<std::size_t> waiting;
  for (std::size_t index = 0; index < requests.size(); ++index) {
    try {
      transfers[index] = std::make_unique<Transfer>(options, requests[index]);
      waiting.push_back(index);
    } catch (const Failure&) {
      outcomes[index].failure = std::current_exception();
    }
  }

  std::map<std::string, std::size_t> in_flight;
  std::size_t running = 0;
  for (;;) {
    for (auto next = waiting.begin(); next != waiting.end();) {
      Transfer& transfer = *transfers[*next];
      std::size_t& to_server = in_flight[transfer.server()];
      if (to_server >= limit) {
        ++next;
        continue;
      }
      try {
        start(transfer, *next);
        ++to_server;
        ++running;
      } catch (const Failure&) {
        outcomes[*next].failure = std::current_exception();
        transfers[*next].reset();
      }
      next = waiting.erase(next);
    }
    if (running == 0) {
      return outcomes;
    }
    // The transfer `index` is over: its outcome is made and its place freed.
    const auto end = [&](std::size_t index, CURLcode code) {
      Transfer& transfer = *transfers[index];
      --in_flight[transfer.server()];
      --running;
      outcomes[index] = finished(transfer, code);
      transfers[index].reset();
    };
    int still_running = 0;
    if (curl_multi_perform(multi_.get(), &still_running) != CURLM_OK) {
      // curl itself failed (out of memory, say): every transfer under way ends with it.
      for (std::size_t index = 0; index < transfers.size(); ++index) {
        if (transfers[index] && std::find(waiting.begin(), waiting.end(), index) == waiting.end()) {
          end(index, CURLE_OUT_OF_MEMORY);
        }
      }
      continue;
    }
    bool any_ended = false;
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
      if (message->msg != CURLMSG_DONE) {
        continue;
      }
      void* tag = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &tag);
      end(reinterpret_cast<std::size_t>(tag), message->data.result);
      any_ended = true;
    }
    if (!any_ended && running > 0) {
      // Wakes for activity, or by curl's own timers, at least once a second
      // so that the progress callbacks can end a transfer at the deadline.
      curl_multi_poll(multi_.get(), nullptr, 0, 1000, nullptr);
    }
  }
}

} // namespace plovrin::net
