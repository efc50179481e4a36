#include <net/json.hpp>

#include <cstddef>
#include <string>

namespace plovrin::net {

namespace {

// Deeper documents are refused: copying or walking them recursively later
// could exhaust the stack.
constexpr std::size_t MAX_DEPTH = 256;

using DomBuilder = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

// Builds the value as the plain parser does, counting open arrays and
// objects on the way. (A parse callback would do the same but rescans the
// enclosing container after each element, which is quadratic in its length.)
class DepthLimitedBuilder : public DomBuilder {
public:
  using DomBuilder::DomBuilder;

  bool start_object(std::size_t elements) {
    enter();
    return DomBuilder::start_object(elements);
  }
  bool end_object() {
    --open_;
    return DomBuilder::end_object();
  }
  bool start_array(std::size_t elements) {
    enter();
    return DomBuilder::start_array(elements);
  }
  bool end_array() {
    --open_;
    return DomBuilder::end_array();
  }

private:
  void enter() {
    if (++open_ > MAX_DEPTH) {
      throw JsonDecodeError("response is not usable JSON (nested more than " +
                            std::to_string(MAX_DEPTH) + " levels deep)");
    }
  }

  std::size_t open_ = 0;
};

} // namespace

nlohmann::json parse_json(std::string_view body) {
  nlohmann::json value;
  DepthLimitedBuilder builder(value);
  try {
    nlohmann::json::sax_parse(body, &builder);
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
  return value;
}

} // namespace plovrin::net
