/*
 * Exercises the URL helpers one table at a time: origin comparison, loopback and clear-text
 * detection, splitting a URL into scheme, host, port and rest, host and server names, authority
 * extraction, and percent encoding and decoding of path segments and query pairs. Each case runs
 * under SCOPED_TRACE, so a failure names its input. The last test feeds the query encoder's output
 * to the decoder, so the two must stay inverse.
 */
#include <net/url.hpp>
#include <util/web_address.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plovrin::net {
namespace {

TEST(Url, SameOriginComparesSchemeHostAndPort) {
  struct Case {
    std::string url;
    bool same;
  };
  const std::string root = "https://api.launchpad.net/";
  // same_origin is expected to compare scheme and host without regard to case, and to treat a
  // missing port, 443 and 0443 alike for https. The text after '@' is the host, so the launchpad
  // name before it counts only as user information.
  const std::vector<Case> cases{
      {"https://api.launchpad.net/devel/~jdoe?ws.op=x&ws.start=75", true},
      {"HTTPS://API.Launchpad.net:443/devel/bugs/1", true},
      {"http://api.launchpad.net/devel/bugs/1", false},
      {"https://api.launchpad.net:8443/devel/bugs/1", false},
      {"https://api.launchpad.net:0443/devel/bugs/1", true},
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

TEST(Url, LoopbackAndClearText) {
  struct Case {
    std::string url;
    bool loopback;
    bool in_clear;
  };
  // is_loopback needs an http address whose host is exactly a loopback host, with no user
  // information. sends_in_clear holds for every non-https case here that is not loopback,
  // including ftp and text with no scheme. No case has both flags true.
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
      {"http://127./", false, true},
      {"http://127.999.0.1/", false, true},
      {"http://127.0.0.1.evil.example/", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(is_loopback(c.url), c.loopback);
    EXPECT_EQ(sends_in_clear(c.url), c.in_clear);
  }
}

TEST(Url, LoopbackHostIsLocalhostIpv6OneOrAFullDottedQuadIn127) {
  struct Case {
    std::string host;
    bool loopback;
  };
  // Only exact spellings pass. One is four decimal parts under 127, each 0 to 255 with no leading
  // zero. The others are the bare word localhost and [::1] in brackets. Hex forms, single numbers,
  // trailing dots, suffixed names and the empty host are all rejected.
  const std::vector<Case> cases{
      {"127.0.0.1", true},
      {"127.1.2.3", true},
      {"127.255.255.255", true},
      {"localhost", true},
      {"[::1]", true},
      {"127.", false},
      {"127.0.0.", false},
      {"127.0.0", false},
      {"127.0.0.1.", false},
      {"127.0.0.1.1", false},
      {".127.0.0.1", false},
      {"127..0.1", false},
      {"127.999.0.1", false},
      {"127.0.0.256", false},
      {"127.0.0.01", false},
      {"0127.0.0.1", false},
      {"127.0.0.1.evil.example", false},
      {"127.0.0.1:80", false},
      {"0x7f000001", false},
      {"0x7f.0.0.1", false},
      {"2130706433", false},
      {"128.0.0.1", false},
      {"126.0.0.1", false},
      {"localhost.evil.example", false},
      {"localhost.", false},
      {"evil.localhost", false},
      {"[::2]", false},
      {"::1", false},
      {"[::ffff:127.0.0.1]", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(is_loopback_host(c.host), c.loopback);
    EXPECT_EQ(is_loopback("http://" + c.host + ":8080/x"), c.loopback);
  }
}

TEST(Url, ParseOriginSplitsSchemeHostPortAndRest) {
  struct Case {
    std::string url;
    std::optional<Origin> origin;
  };
  // Scheme and host come out lowercased, and a missing port gets the scheme's default (80 or 443).
  // The port is read as a decimal without leading zeros, so 08080 becomes 8080 and 000 becomes 0.
  // The rest is kept as written from the first '/' or '?'. Ports above 65535, non-numeric ports,
  // an empty host, user information and schemes other than http and https give nullopt.
  const std::vector<Case> cases{
      {"https://Example.COM/a?b#c", Origin{"https", "example.com", "443", "/a?b#c"}},
      {"http://example.com", Origin{"http", "example.com", "80", ""}},
      {"http://example.com?x=1", Origin{"http", "example.com", "80", "?x=1"}},
      {"http://[::1]:8080/p", Origin{"http", "[::1]", "8080", "/p"}},
      {"http://[::1]/p", Origin{"http", "[::1]", "80", "/p"}},
      {"HTTP://h:1", Origin{"http", "h", "1", ""}},
      // curl reads a port as a decimal number: leading zeros do not change it.
      {"http://127.0.0.1:08080/", Origin{"http", "127.0.0.1", "8080", "/"}},
      {"https://h:000/", Origin{"https", "h", "0", "/"}},
      {"http://h:65535", Origin{"http", "h", "65535", ""}},
      {"http://h:65536", std::nullopt},
      {"http://h:123456", std::nullopt},
      {"http://h:x/", std::nullopt},
      {"http://:80/", std::nullopt},
      {"http:///path", std::nullopt},
      {"http://u:p@h/", std::nullopt},
      {"ftp://h/", std::nullopt},
      {"h/path", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto origin = parse_origin(c.url);
    ASSERT_EQ(origin.has_value(), c.origin.has_value());
    if (origin) {
      EXPECT_EQ(origin->scheme, c.origin->scheme);
      EXPECT_EQ(origin->host, c.origin->host);
      EXPECT_EQ(origin->port, c.origin->port);
      EXPECT_EQ(origin->rest, c.origin->rest);
    }
  }
}

TEST(Url, HostAndPortDropsUserInformationAndPath) {
  struct Case {
    std::string url;
    std::string host_and_port;
  };
  const std::vector<Case> cases{
      {"https://ghe.example.com/api/v3", "ghe.example.com"},
      {"https://ghe.example.com:8443", "ghe.example.com:8443"},
      {"https://me@ghe.example.com:8443/api", "ghe.example.com:8443"},
      {"https://a@b@ghe.example.com?q", "ghe.example.com"},
      {"https://[::1]:8443#f", "[::1]:8443"},
      {"ghe.example.com/api", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(host_and_port(c.url), c.host_and_port);
  }
}

TEST(Url, ServerNameIsOneNameForEverySpellingOfAServer) {
  struct Case {
    std::string url;
    std::string name;
  };
  // server_name lowercases the host and drops the port only when it is the scheme's default. https
  // with 443 or 00443 loses its port, while https with 80 and http with 443 keep theirs.
  // Unsupported schemes, out-of-range ports, an empty host and text without a scheme give "".
  const std::vector<Case> cases{
      {"https://API.GitHub.com", "api.github.com"},
      {"https://api.github.com:443/", "api.github.com"},
      {"HTTPS://api.github.com:00443", "api.github.com"},
      {"https://api.github.com:80", "api.github.com:80"},
      {"http://127.0.0.1:80/api/v3", "127.0.0.1"},
      {"http://Gitlab.Example.org:443", "gitlab.example.org:443"},
      {"http://localhost:8080?q#f", "localhost:8080"},
      {"https://me@GHE.example.com:8443/api", "ghe.example.com:8443"},
      {"https://[::1]:443", "[::1]"},
      {"ftp://example.org", ""},
      {"https://example.org:99999", ""},
      {"https://:443", ""},
      {"example.org", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(server_name(c.url), c.name);
  }
}

TEST(Url, WebSchemeAndTrailingSlashes) {
  // The scheme is matched without regard to case, but it must start the text and be followed by
  // "//".
  EXPECT_TRUE(util::has_web_scheme("HTTPS://x"));
  EXPECT_TRUE(util::has_web_scheme("http://x"));
  EXPECT_FALSE(util::has_web_scheme("https:/x"));
  EXPECT_FALSE(util::has_web_scheme("ftp://x"));
  EXPECT_FALSE(util::has_web_scheme("x.example/https://"));
  // Every trailing slash goes, so text made only of slashes becomes empty, while a slash inside
  // the path stays.
  EXPECT_EQ(without_trailing_slashes("https://gitlab.example///"), "https://gitlab.example");
  EXPECT_EQ(without_trailing_slashes("https://gitlab.example/a"), "https://gitlab.example/a");
  EXPECT_EQ(without_trailing_slashes("///"), "");
}

TEST(Url, AuthorityNeedsASchemeOrDoubleSlash) {
  const struct {
    const char* url;
    std::optional<std::string_view> authority;
  } cases[] = {
      {"https://me@host.example:8443/a?b#c", "me@host.example:8443"},
      {"git+ssh://host/x", "host"},
      {"//host.example/path", "host.example"},
      {"https://", ""},
      {"https://h?q", "h"},
      {"host.example/a//b", std::nullopt},
      {"1http://host", std::nullopt},
      {"ht tp://host", std::nullopt},
      {"mailto:me@host", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(authority_of(c.url), c.authority);
  }
  // without_user_info cuts at the last '@', leaving host and port; text without '@' comes back
  // unchanged.
  EXPECT_EQ(without_user_info("a@b@host:1"), "host:1");
  EXPECT_EQ(without_user_info("host"), "host");
}

TEST(EncodePathSegment, KeepsUnreservedAndEscapesEveryOtherByte) {
  // Only letters, digits and "-._~" pass through. Every other byte is written as '%' with two
  // uppercase hex digits, so the two-byte é becomes %C3%A9. A segment that is just "." or ".." is
  // escaped whole so it cannot act as a path step, while dots inside a longer segment stay.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"alice", "alice"},
      {"Az09-._~", "Az09-._~"},
      {"a b", "a%20b"},
      {"owner/repo", "owner%2Frepo"},
      {"a?b#c", "a%3Fb%23c"},
      {"100%", "100%25"},
      {"+&=:@", "%2B%26%3D%3A%40"},
      {"é", "%C3%A9"},
      {"..", "%2E%2E"},
      {".", "%2E"},
      {"a..b", "a..b"},
      {"", ""},
  };
  for (const auto& [value, encoded] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(encode_path_segment(value), encoded);
  }
}

TEST(EncodeQueryComponent, EscapesEveryByteButUnreservedOnesWithBlanksAsPercent20) {
  // Blanks become %20, never '+', and '+' itself is escaped as %2B, so a decoder that reads '+' as
  // a blank still gets both back.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"per_page", "per_page"},
      {"is:pr author:a b", "is%3Apr%20author%3Aa%20b"},
      {"x&y=z+é", "x%26y%3Dz%2B%C3%A9"},
      {"100%", "100%25"},
      // Unlike a path segment, a dot or two is no step here.
      {"..", ".."},
      {"", ""},
  };
  for (const auto& [value, encoded] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(encode_query_component(value), encoded);
  }
}

TEST(DecodeQuery, SplitsDecodedPairsInOrder) {
  struct Case {
    std::string text;
    Query pairs;
  };
  // decode_query splits on '&' and then on the first '=', keeping order and repeated names. It
  // reads '+' as a blank but %2b as '+', and accepts lower- or uppercase hex. A piece without '='
  // becomes a name with an empty value, and empty pieces between or after '&' are skipped.
  const std::vector<Case> cases{
      {"a=1&b=x+y", {{"a", "1"}, {"b", "x y"}}},
      {"z=1&a=2&z=3", {{"z", "1"}, {"a", "2"}, {"z", "3"}}},
      {"q=is%3Apr%20a%2bb&%C3%A9=%c3%a9", {{"q", "is:pr a+b"}, {"é", "é"}}},
      {"flag&empty=&=v", {{"flag", ""}, {"empty", ""}, {"", "v"}}},
      {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
      {"a=x=y", {{"a", "x=y"}}},
      // A broken escape stays as it was written.
      {"a=%zz&b=%4&c=50%", {{"a", "%zz"}, {"b", "%4"}, {"c", "50%"}}},
      {"a=%41", {{"a", "A"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decode_query(c.text), c.pairs);
  }
}

TEST(DecodeQuery, ReadsBackWhatTheEncoderWrote) {
  // The pairs include an empty name, '&', '=', '+', '%', a control byte and non-ASCII text, so
  // every escape path is read back.
  const Query query{{"q", "is:pr author:a b"}, {"a&b", "x&y=z+é%"}, {"", "\x01 ~"}};
  std::string text;
  for (const auto& [name, value] : query) {
    // Pairs are joined with '&', and name and value with '=', the same separators decode_query
    // splits on.
    text += (text.empty() ? "" : "&") + encode_query_component(name) + "=" +
            encode_query_component(value);
  }
  EXPECT_EQ(decode_query(text), query);
}

} // namespace
} // namespace plovrin::net
