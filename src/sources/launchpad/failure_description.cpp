#include <net/errors.hpp>
#include <sources/launchpad/failure_description.hpp>
#include <sources/toolkit/guard.hpp>
#include <util/text.hpp>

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

} // namespace

std::string describe_launchpad_failure(const std::exception& failure) {
  const std::string kind = kind_of(failure);
  if (const auto* answer = dynamic_cast<const net::HttpStatusError*>(&failure)) {
    const std::string head =
        util::trim(kind + ": HTTP " + std::to_string(answer->status()) + " " + answer->reason());
    const auto oops = oops_id(answer->headers());
    return oops ? head + " " + *oops : head;
  }
  const std::string message = failure.what();
  return kind + ": " + (message.empty() ? kind : util::first_line(message));
}

} // namespace plovrin::sources::launchpad
