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
      EXPECT_EQ(message.find("xxxx"), std::string::npos);
      EXPECT_EQ(message.find('\n'), std::string::npos);
    }
  }
}

TEST(ParseJson, NestingUpToTheLimitIsAccepted) {
  const std::string nested = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(parse_json(nested).is_array());
}

} // namespace
} // namespace plovrin::net
