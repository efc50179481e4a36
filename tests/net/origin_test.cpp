/*
 * Table-driven checks of same_origin, is_loopback and sends_in_clear on plain URL strings.
 * same_origin needs scheme, host and port to match the root after case folding, with an explicit
 * :443 equal to none for https. Look-alike hosts, userinfo before @, non-URLs and bare paths all
 * fail.
 */
#include <net/origin.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::net {
namespace {

TEST(Origin, SameOriginComparesSchemeHostAndPort) {
  struct Case {
    std::string url;
    bool same;
  };
  const std::string root = "https://api.launchpad.net/";
  const std::vector<Case> cases{
      {"https://api.launchpad.net/devel/~jdoe?ws.op=x&ws.start=75", true},
      {"HTTPS://API.Launchpad.net:443/devel/bugs/1", true},
      {"http://api.launchpad.net/devel/bugs/1", false},
      {"https://api.launchpad.net:8443/devel/bugs/1", false},
      {"https://evil.example/devel/bugs/1", false},
      {"https://api.launchpad.net.evil.example/devel/", false},
      {"https://api.launchpad.net@evil.example/devel/", false},
      {"tag:launchpad.net:2008:redacted", false},
      {"/devel/bugs/1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(same_origin(c.url, root), c.same);
  }
}

TEST(Origin, LoopbackAndClearText) {
  struct Case {
    std::string url;
    bool loopback;
    bool in_clear;
  };
  const std::vector<Case> cases{
      {"http://127.0.0.1:8080/", true, false},
      {"http://localhost/", true, false},
      {"http://[::1]:80/", true, false},
      {"HTTP://LOCALHOST:1/x", true, false},
      {"http://api.launchpad.test:8085/", false, true},
      {"http://127.example/", false, true},
      {"http://ghe.example.com/api/v3", false, true},
      {"https://ghe.example.com/api/v3", false, false},
      {"http://user@127.0.0.1/", false, true},
      {"https://me@ghe.example.com:8443/", false, false},
      {"ftp://127.0.0.1/", false, true},
      {"ghe.example.com/api/v3", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(is_loopback(c.url), c.loopback);
    EXPECT_EQ(sends_in_clear(c.url), c.in_clear);
  }
}

} // namespace
} // namespace plovrin::net
