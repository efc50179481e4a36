// Times parse_json on arrays of empty objects, to show that the cost grows in
// step with the body size.
#include <net/json.hpp>

#include <chrono>
#include <cstddef>
#include <iostream>
#include <string>

namespace {

std::string array_of_empty_objects(std::size_t count) {
  std::string body = "[";
  body.reserve(count * 3 + 2);
  for (std::size_t i = 0; i < count; ++i) {
    body += i == 0 ? "{}" : ",{}";
  }
  body += ']';
  return body;
}

} // namespace

int main() {
  for (const std::size_t count : {25'000U, 50'000U, 100'000U, 400'000U}) {
    const std::string body = array_of_empty_objects(count);
    const auto start = std::chrono::steady_clock::now();
    const auto value = plovrin::net::parse_json(body);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::cout << count << " empty objects (" << body.size() << " bytes, " << value.size()
              << " parsed): "
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms\n"
              << std::flush;
  }
}
