#include <net/errors.hpp>
#include <sources/launchpad/error_summary.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/toolkit/text.hpp>

namespace plovrin::sources::launchpad {

namespace {

std::optional<std::string> oops_id(const net::Headers& headers) {
  for (const char* name : {"x-lazr-oopsid", "X-lazr-oopsid"}) {
    if (auto value = headers.get(name); value && !value->empty()) {
      return value->starts_with("OOPS") ? *value : "OOPS-" + *value;
    }
  }
  return std::nullopt;
}

std::string without_trailing_space(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.pop_back();
  }
  return text;
}

} // namespace

std::string _summarize_error(const std::exception& failure) {
  const std::string kind = kind_of(failure);
  if (const auto* answer = dynamic_cast<const net::HttpStatusError*>(&failure)) {
    const std::string head = without_trailing_space(
        kind + ": HTTP " + std::to_string(answer->status()) + " " + answer->reason());
    const auto oops = oops_id(answer->headers());
    return oops ? head + " " + *oops : head;
  }
  const std::string message = failure.what();
  return kind + ": " + (message.empty() ? kind : first_line(message));
}

} // namespace plovrin::sources::launchpad
