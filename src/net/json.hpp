#pragma once

#include <model/failure.hpp>

#include <nlohmann/json.hpp>

#include <string_view>

namespace plovrin::net {

// A body that is not valid JSON.
class JsonDecodeError : public Failure {
public:
  explicit JsonDecodeError(const std::string& message) : Failure("JSONDecodeError", message) {}
};

// Decodes a response body; raises JsonDecodeError with a short message.
nlohmann::json parse_json(std::string_view body);

} // namespace plovrin::net
