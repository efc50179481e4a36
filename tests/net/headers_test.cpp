#include <net/errors.hpp>
#include <net/headers.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::net {
namespace {

TEST(Headers, TokenIsOneOrMoreLettersDigitsOrTokenSigns) {
  struct Case {
    std::string text;
    bool token;
  };
  const std::vector<Case> cases{
      {"GET", true},
      {"X-RateLimit-Remaining", true},
      {"!#$%&'*+-.^_`|~09az", true},
      {"", false},
      {"Bad Name", false},
      {"X:Y", false},
      {"a\tb", false},
      {"(x)", false},
      {"a/b", false},
      {"é", false},
      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_token(c.text), c.token);
  }
}

TEST(Headers, ValueWithLineBreakOrNulOrNameNoTokenIsRefusedWithoutQuotingTheValue) {
  struct Case {
    HeaderList headers;
    std::string message; // empty when the list is accepted
  };
  const std::vector<Case> cases{
      {{{"X-Token", "abc\r\nX-Injected: 1"}},
       "header X-Token has a value with a line break or NUL"},
      {{{"X-Token", "abc\ndef"}}, "header X-Token has a value with a line break or NUL"},
      {{{"X-Token", "abc\rdef"}}, "header X-Token has a value with a line break or NUL"},
      {{{"X-Token", std::string("abc\0def", 7)}},
       "header X-Token has a value with a line break or NUL"},
      {{{"Bad Name", "abc"}}, "invalid header name"},
      {{{"", "abc"}}, "invalid header name"},
      // The first bad header is the one named, wherever it stands.
      {{{"Accept", "*/*"}, {"X-Later", "abc\n"}},
       "header X-Later has a value with a line break or NUL"},
      {{{"Accept", "*/*"}, {"X-Empty", ""}, {"X-Tab", "a\tb"}, {"X-Odd", "é \"q\""}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      check_headers(c.headers);
      EXPECT_EQ(c.message, "") << "list accepted";
    } catch (const InvalidRequest& error) {
      EXPECT_EQ(error.kind(), "InvalidRequest");
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

} // namespace
} // namespace plovrin::net
