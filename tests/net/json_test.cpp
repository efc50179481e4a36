/*
 * Checks parse_json on bodies that decode, bodies that must fail, and bodies near the nesting
 * limit. Failures are caught as JsonDecodeError and judged by kind() and what(). The message must
 * be short, fit on one line and leave the body out, and each fault has its own fixed text. Depth
 * is 256 open values, with arrays and objects counted alike, bracket characters inside strings
 * ignored, and the count falling again when a value closes.
 */
#include <net/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::net {
namespace {

TEST(ParseJson, DecodesEveryKindOfValue) {
  const auto value = parse_json(R"({"t":"é","n":-1.5,"i":7,"b":true,"z":null,"a":[1,{}]})");
  EXPECT_EQ(value["t"], "é");
  EXPECT_EQ(value["n"], -1.5);
  EXPECT_EQ(value["i"], 7);
  EXPECT_EQ(value["b"], true);
  EXPECT_TRUE(value["z"].is_null());
  EXPECT_EQ(value["a"].size(), 2u);
}

TEST(ParseJson, BodyThatIsNotJsonRaisesShortMessageWithoutTheBody) {
  const std::string long_html = "<html>" + std::string(5000, 'x') + "</html>";
  const std::vector<std::string> bodies{"",
                                        "{",
                                        "[1,]",
                                        "{\"a\":1} trailing",
                                        "\"\xff\"",
                                        "[1e400]",
                                        long_html,
                                        std::string(100000, '[')};
  for (const auto& body : bodies) {
    SCOPED_TRACE(body.substr(0, 20));
    try {
      parse_json(body);
      ADD_FAILURE() << "no failure raised";
    } catch (const JsonDecodeError& error) {
      const std::string message = error.what();
      EXPECT_EQ(error.kind(), "JSONDecodeError");
      EXPECT_LT(message.size(), 100u) << message;
      // The 5000 x's of long_html must not be echoed back; a run of four stands for any copy of
      // the body.
      EXPECT_EQ(message.find("xxxx"), std::string::npos);
      EXPECT_EQ(message.find('\n'), std::string::npos);
    }
  }
}

// `inner` wrapped in `levels` objects: {"a":{"a":…}}
std::string objects_around(const std::string& inner, int levels) {
  std::string body;
  for (int i = 0; i < levels; ++i) {
    body += "{\"a\":";
  }
  // Two levels around "true" give {"a":{"a":true}}: the openers first, then inner, then one
  // closing brace per level.
  return body + inner + std::string(static_cast<std::size_t>(levels), '}');
}

TEST(ParseJson, NestingUpToTheLimitIsAccepted) {
  const std::string nested = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(parse_json(nested).is_array());
  // Built by appending: GCC 12 at -O2 warns falsely on `string + "1" + string`.
  std::string deepest(256, '[');
  deepest += '1';
  deepest.append(256, ']');
  // 256 arrays around one number is the deepest body accepted; the loop walks down 256 levels to
  // reach the 1.
  const auto arrays = parse_json(deepest);
  const nlohmann::json* element = &arrays;
  for (int i = 0; i < 256; ++i) {
    ASSERT_TRUE(element->is_array());
    element = &element->at(0);
  }
  EXPECT_EQ(*element, 1);
  const auto value = parse_json(objects_around("true", 256));
  const nlohmann::json* inner = &value;
  for (int i = 0; i < 256; ++i) {
    ASSERT_TRUE(inner->is_object());
    inner = &inner->at("a");
  }
  EXPECT_EQ(*inner, true);
}

TEST(ParseJson, EachFaultHasItsOwnMessage) {
  struct Case {
    std::string body;
    std::string message;
  };
  const std::string too_deep = "response is not usable JSON (nested more than 256 levels deep)";
  // Byte positions count from 1, and the end of input reports one past the last byte. "   " is 3
  // bytes and fails at 4, "[1,]" fails at its ] in byte 4, and the unclosed array holding a
  // 300-bracket string is 303 bytes and fails at 304. 257 arrays, or 256 objects around an empty
  // array, is one open value too many.
  const std::vector<Case> cases{
      {"", "response is empty, not JSON"},
      {"   ", "response is not valid JSON (syntax error at byte 4)"},
      {"[1,]", "response is not valid JSON (syntax error at byte 4)"},
      {"{\"a\":1} x", "response is not valid JSON (syntax error at byte 9)"},
      {"[1e400]", "response is not usable JSON (a number is out of range)"},
      {std::string(257, '[') + std::string(257, ']'), too_deep},
      {objects_around("[]", 256), too_deep},
      // The depth counts open values, not brackets inside strings.
      {"[\"" + std::string(300, '[') + "\"",
       "response is not valid JSON (syntax error at byte 304)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 20));
    try {
      parse_json(c.body);
      ADD_FAILURE() << "no failure raised";
    } catch (const JsonDecodeError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(ParseJson, LongArraysAndSiblingsKeepEveryElement) {
  std::string body = "[";
  for (int i = 0; i < 30'000; ++i) {
    body += i == 0 ? "{\"n\":0}" : ",{\"n\":" + std::to_string(i) + "}";
  }
  body += "]";
  const auto value = parse_json(body);
  ASSERT_EQ(value.size(), 30'000u);
  EXPECT_EQ(value[0]["n"], 0);
  EXPECT_EQ(value[29'999]["n"], 29'999);
  // Closing one deep branch lets its siblings nest as deep again.
  const std::string branch = std::string(255, '[') + std::string(255, ']');
  // Each branch is 255 arrays inside the outer one, so each reaches 256 deep; both are accepted,
  // so depth falls back when a branch closes.
  EXPECT_EQ(parse_json("[" + branch + "," + branch + "]").size(), 2u);
}

} // namespace
} // namespace plovrin::net
