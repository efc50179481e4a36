#pragma once

#include <sources/launchpad/nonce.hpp>

#include <string>
#include <string_view>

namespace plovrin::sources::launchpad {

// What signs every request. Anonymous access has an empty token and secret;
// the consumer key is the application name.
struct AccessToken {
  std::string consumer_key;
  std::string token;
  std::string secret;
};

// RFC 5849 percent-encoding: everything but ASCII letters, digits and "-._~".
std::string oauth_encode(std::string_view value);

// The PLAINTEXT signature "&{secret}" (the consumer secret is empty), encoded.
std::string plaintext_signature(std::string_view token_secret);

// The value of the Authorization header for one request, with a fresh nonce
// from `nonces` and the current timestamp.
std::string authorization_header(const AccessToken& access, NonceSource& nonces);

} // namespace plovrin::sources::launchpad
