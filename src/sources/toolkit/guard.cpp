#include <model/failure.hpp>
#include <sources/toolkit/guard.hpp>

#include <nlohmann/json.hpp>

#include <new>

namespace plovrin::sources {

std::string kind_of(const std::exception& failure) {
  if (const auto* own = dynamic_cast<const Failure*>(&failure)) {
    return own->kind();
  }
  // Reading a JSON value of an unexpected type or shape.
  if (dynamic_cast<const nlohmann::json::type_error*>(&failure) ||
      dynamic_cast<const nlohmann::json::out_of_range*>(&failure)) {
    return "TypeError";
  }
  if (dynamic_cast<const nlohmann::json::parse_error*>(&failure)) {
    return "JSONDecodeError";
  }
  if (dynamic_cast<const std::bad_alloc*>(&failure)) {
    return "MemoryError";
  }
  return "Error";
}

std::string describe_failure(const std::exception& failure) {
  return kind_of(failure) + ": " + failure.what();
}

} // namespace plovrin::sources
