#include <net/http_client.hpp>
#include <sources/launchpad/oauth.hpp>

#include <chrono>
#include <utility>
#include <vector>

namespace plovrin::sources::launchpad {

std::string oauth_encode(std::string_view value) { return net::encode_query_component(value); }

std::string plaintext_signature(std::string_view token_secret) {
  return "&" + oauth_encode(token_secret);
}

std::string authorization_header(const AccessToken& access, NonceSource& nonces) {
  // The service checks neither nonce nor timestamp, but OAuth requires both.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::string nonce = nonces.next() + std::to_string(now);

  const std::vector<std::pair<std::string, std::string>> parameters{
      {"oauth_nonce", nonce},
      {"oauth_timestamp", std::to_string(now)},
      {"oauth_version", "1.0"},
      {"oauth_signature_method", "PLAINTEXT"},
      {"oauth_consumer_key", access.consumer_key},
      {"oauth_token", access.token},
      {"oauth_signature", plaintext_signature(access.secret)},
  };
  std::string header = "OAuth realm=\"OAuth\"";
  for (const auto& [name, value] : parameters) {
    header += ", " + name + "=\"" + oauth_encode(value) + "\"";
  }
  return header;
}

} // namespace plovrin::sources::launchpad
