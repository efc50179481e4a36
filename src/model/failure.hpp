#pragma once

#include <stdexcept>
#include <string>

namespace plovrin {

// Base of every failure the program raises itself: a short kind name (one
// identifier, such as "ConnectError") and a one-line message.
class Failure : public std::runtime_error {
public:
  Failure(std::string kind, const std::string& message)
      : std::runtime_error(message), kind_(std::move(kind)) {}

  const std::string& kind() const noexcept { return kind_; }

private:
  std::string kind_;
};

} // namespace plovrin
