/*
 * Holds one request limit per thread. Each scope sets its own limit, at least one, and restores
 * the one it replaced when it ends.
 */
#include <net/request_limit.hpp>

#include <algorithm>
#include <utility>

namespace plovrin::net {

namespace {

thread_local std::size_t limit_of_thread = 1;

} // namespace

ScopedRequestLimit::ScopedRequestLimit(std::size_t limit)
    : previous_(std::exchange(limit_of_thread, std::max<std::size_t>(1, limit))) {}

ScopedRequestLimit::~ScopedRequestLimit() { limit_of_thread = previous_; }

std::size_t current_request_limit() { return limit_of_thread; }

} // namespace plovrin::net
