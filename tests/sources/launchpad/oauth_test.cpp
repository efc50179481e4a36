/*
 * Checks the PLAINTEXT OAuth Authorization header built from a consumer key, token and secret. It
 * also checks that the nonce in it differs between calls and between nonce sources.
 */
#include <sources/launchpad/oauth.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::sources::launchpad {
namespace {

using ::testing::MatchesRegex;

TEST(LaunchpadOAuth, PlaintextHeaderForAnonymousAndSignedAccess) {
  struct Case {
    AccessToken access;
    std::string tail; // after the nonce and timestamp
  };
  // For secret "S&E/C": it is encoded to "S%26E%2FC" and joined after "&" as the signature, which
  // is encoded again to "%26S%2526E%252FC"; an empty secret leaves only "%26".
  const std::vector<Case> cases{
      {{"plovrin", "", ""},
       R"(oauth_consumer_key="plovrin", oauth_token="", oauth_signature="%26")"},
      {{"plovrin", "ATOK", "ASEC"},
       R"(oauth_consumer_key="plovrin", oauth_token="ATOK", oauth_signature="%26ASEC")"},
      // The secret is encoded inside the signature, and the signature once more.
      {{"System-wide: Debian (h)", "A T", "S&E/C"},
       R"(oauth_consumer_key="System-wide%3A%20Debian%20%28h%29", oauth_token="A%20T", )"
       R"(oauth_signature="%26S%2526E%252FC")"},
  };
  NonceSource nonces;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const std::string header = authorization_header(c.access, nonces);
    const std::string head = R"(OAuth realm="OAuth", oauth_nonce="[0-9]+", )"
                             R"(oauth_timestamp="[0-9]+", oauth_version="1.0", )"
                             R"(oauth_signature_method="PLAINTEXT", )";
    // Stops this case early when the header does not even start as expected.
    ASSERT_THAT(header, ::testing::StartsWith("OAuth realm=\"OAuth\", oauth_nonce=\""));
    // Whatever precedes the case's tail must match the fixed head, with digits only for the nonce
    // and timestamp.
    EXPECT_THAT(header.substr(0, header.size() - c.tail.size()), MatchesRegex(head));
    EXPECT_THAT(header, ::testing::EndsWith(c.tail));
  }
}

TEST(LaunchpadOAuth, NonceChangesFromRequestToRequest) {
  const AccessToken anonymous{"plovrin", "", ""};
  NonceSource nonces;
  // Two headers built in turn from one source must differ.
  EXPECT_NE(authorization_header(anonymous, nonces), authorization_header(anonymous, nonces));
}

TEST(LaunchpadOAuth, EachNonceSourceIsSeededAfresh) {
  // Two clients (or two runs) must not repeat each other's nonces.
  NonceSource first;
  NonceSource second;
  EXPECT_NE(first.next(), second.next());
}

} // namespace
} // namespace plovrin::sources::launchpad
