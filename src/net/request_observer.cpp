/*
 * Holds one observer per thread, empty unless a scope sets one. Each scope restores the observer
 * it replaced, and notifying with none set does nothing.
 */
#include <net/request_observer.hpp>

#include <utility>

namespace plovrin::net {

namespace {

thread_local RequestObserver current_observer;

} // namespace

ScopedRequestObserver::ScopedRequestObserver(RequestObserver observer)
    : previous_(std::exchange(current_observer, std::move(observer))) {}

ScopedRequestObserver::~ScopedRequestObserver() { current_observer = std::move(previous_); }

void notify_request_sent() {
  if (current_observer) {
    current_observer();
  }
}

} // namespace plovrin::net
