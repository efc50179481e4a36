#include <net/json.hpp>

#include <string>

namespace plovrin::net {

namespace {

// Deeper documents are refused: copying or walking them recursively later
// could exhaust the stack.
constexpr int MAX_DEPTH = 256;

} // namespace

nlohmann::json parse_json(std::string_view body) {
  const auto limit_depth = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > MAX_DEPTH) {
      throw JsonDecodeError("response is not usable JSON (nested more than " +
                            std::to_string(MAX_DEPTH) + " levels deep)");
    }
    return true;
  };
  try {
    return nlohmann::json::parse(body, limit_depth);
  } catch (const nlohmann::json::parse_error& error) {
    if (body.empty()) {
      throw JsonDecodeError("response is empty, not JSON");
    }
    throw JsonDecodeError("response is not valid JSON (syntax error at byte " +
                          std::to_string(error.byte) + ")");
  } catch (const nlohmann::json::out_of_range&) {
    // A number beyond the range of a double, such as 1e400.
    throw JsonDecodeError("response is not usable JSON (a number is out of range)");
  }
}

} // namespace plovrin::net
