#include <net/deadline.hpp>
#include <net/host_rules.hpp>
#include <net/request_limit.hpp>
#include <net/request_observer.hpp>
#include <net/transfer.hpp>
#include <net/transfers.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace plovrin::net {

namespace {

void set(CURLM* multi, CURLMoption option, long value) {
  if (curl_multi_setopt(multi, option, value) != CURLM_OK) {
    throw TransportError(TransportKind::Other, "could not configure the HTTP client");
  }
}

// How often to look again while a request that must not overlap others
// waits for one under way elsewhere.
constexpr std::chrono::milliseconds WAIT_FOR_TURN{10};
constexpr std::chrono::milliseconds MIN_POLL{1};
constexpr std::chrono::milliseconds MAX_POLL{1000};

// Where a request stands against its host's rules: when it may be sent
// (again), the start its host gave it, and how often it was sent again.
struct Turn {
  HostRules* host = nullptr;
  std::chrono::steady_clock::time_point not_before{};
  std::optional<Pace::TimePoint> start{};
  int retries = 0;
};

} // namespace

Transfers::Transfers() : multi_(curl_multi_init()) {
  if (!multi_) {
    throw TransportError(TransportKind::Other, "could not create the HTTP client");
  }
  set(multi_.get(), CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
}

Transfers::~Transfers() = default;

void Transfers::start(Transfer& transfer) {
  transfer.prepare();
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
  const Deadline* deadline = current_deadline();
  // `limit`, or what is left before the deadline when that is sooner.
  const auto bounded = [deadline](std::chrono::milliseconds wait) {
    return deadline == nullptr ? wait : std::min(wait, deadline->left());
  };

  std::vector<Outcome> outcomes(requests.size());
  std::vector<std::unique_ptr<Transfer>> transfers(requests.size());
  std::vector<Turn> turns(requests.size());
  std::deque<std::size_t> waiting;
  // A new transfer of request `index`, waiting for its turn: raises what
  // the request cannot be sent for.
  const auto make = [&](std::size_t index) {
    transfers[index] = std::make_unique<Transfer>(options, requests[index]);
    turns[index].host = &rules_of_host(transfers[index]->url());
    waiting.push_back(index);
  };
  for (std::size_t index = 0; index < requests.size(); ++index) {
    try {
      make(index);
    } catch (const Failure&) {
      outcomes[index].failure = std::current_exception();
    }
  }

  std::map<std::string, std::size_t> in_flight;
  // Which request each running transfer is.
  std::map<const CURL*, std::size_t> by_handle;
  std::size_t running = 0;
  for (;;) {
    const auto now = options.steady_clock();
    // Past the deadline every waiting transfer starts, to fail as it does.
    const bool late = deadline != nullptr && deadline->passed();
    std::optional<Pace::TimePoint> soonest;
    for (auto next = waiting.begin(); next != waiting.end();) {
      Transfer& transfer = *transfers[*next];
      Turn& turn = turns[*next];
      std::size_t& to_server = in_flight[transfer.server()];
      if (!late && (to_server >= limit || now < turn.not_before)) {
        ++next;
        continue;
      }
      if (!turn.start && !late) {
        turn.start = turn.host->before(options.polite, requests[*next], now);
      }
      if (!late && (!turn.start || now < *turn.start)) {
        if (turn.start) {
          soonest = soonest ? std::min(*soonest, *turn.start) : *turn.start;
        }
        ++next;
        continue;
      }
      try {
        start(transfer);
        by_handle[transfer.handle()] = *next;
        ++to_server;
        ++running;
      } catch (const Failure&) {
        if (turn.start) {
          turn.host->after(options.polite, requests[*next], nullptr, turn.retries, {}, {});
        }
        outcomes[*next].failure = std::current_exception();
        transfers[*next].reset();
      }
      next = waiting.erase(next);
    }
    for (const std::size_t index : waiting) {
      if (turns[index].not_before > now) {
        soonest = soonest ? std::min(*soonest, turns[index].not_before) : turns[index].not_before;
      }
    }
    // How long nothing can start: until the soonest turn, or a while when
    // a request that must not overlap others waits for one elsewhere.
    const std::chrono::milliseconds pause =
        soonest ? std::chrono::ceil<std::chrono::milliseconds>(*soonest - now) : WAIT_FOR_TURN;
    if (running == 0) {
      if (waiting.empty()) {
        return outcomes;
      }
      options.sleep(bounded(pause));
      continue;
    }
    // The transfer `index` is over: its outcome is made, or it waits to be
    // sent again as its answer asks, and its place is freed.
    const auto end = [&](std::size_t index, CURLcode code) {
      Transfer& transfer = *transfers[index];
      Turn& turn = turns[index];
      --in_flight[transfer.server()];
      --running;
      Outcome outcome = finished(transfer, code);
      transfers[index].reset();
      std::optional<std::chrono::milliseconds> again;
      try {
        again = turn.host->after(options.polite,
                                 requests[index],
                                 outcome.failure ? nullptr : &outcome.response,
                                 turn.retries,
                                 options.wall_clock(),
                                 bounded(options.total_timeout));
      } catch (const Failure&) {
        outcome.failure = std::current_exception();
      }
      if (!again) {
        outcomes[index] = std::move(outcome);
        return;
      }
      turn = Turn{.not_before = options.steady_clock() + *again, .retries = turn.retries + 1};
      try {
        make(index);
      } catch (const Failure&) {
        outcomes[index].failure = std::current_exception();
      }
    };
    int still_running = 0;
    if (curl_multi_perform(multi_.get(), &still_running) != CURLM_OK) {
      // curl itself failed (out of memory, say): every transfer under way ends with it.
      for (std::size_t index = 0; index < transfers.size(); ++index) {
        if (transfers[index] && std::find(waiting.begin(), waiting.end(), index) == waiting.end()) {
          by_handle.erase(transfers[index]->handle());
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
      const auto running_transfer = by_handle.find(message->easy_handle);
      if (running_transfer == by_handle.end()) {
        continue;
      }
      const std::size_t index = running_transfer->second;
      by_handle.erase(running_transfer);
      end(index, message->data.result);
      any_ended = true;
    }
    if (!any_ended && running > 0) {
      // Wakes for activity, or by curl's own timers, at least once a second
      // so that the progress callbacks can end a transfer at the deadline,
      // and when a waiting request's turn comes.
      const auto wake = waiting.empty() ? MAX_POLL : std::min(MAX_POLL, std::max(pause, MIN_POLL));
      curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(wake.count()), nullptr);
    }
  }
}

} // namespace plovrin::net
