// The origin and loopback rules, checked against libcurl's own URL parser
// (read with the flags curl uses for CURLOPT_URL). Whenever an address is
// called loopback, curl connects to "localhost", "[::1]" or a 127.x.x.x
// literal, the very host and port judged, never to a name it would resolve.
// Whenever two addresses are the same origin, curl sends both to the same
// scheme, host and port. Whenever a credential is said not to travel in
// clear, curl speaks https or goes to the loopback interface.
#include <fuzz/check.hpp>
#include <net/url.hpp>
#include <util/web_address.hpp>

#include <curl/curl.h>

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace plovrin;
using plovrin::fuzz::require;

// Where curl sends a request for an address; nothing when curl refuses it.
struct CurlOrigin {
  std::string scheme;
  std::string host;
  long port = 0;
};

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  });
  return text;
}

std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, flags) != CURLUE_OK) {
    return std::nullopt;
  }
  std::string text(value);
  curl_free(value);
  return text;
}

std::optional<CurlOrigin> curl_origin(const std::string& address) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  // As curl reads CURLOPT_URL: a C string, so a NUL byte ends it.
  if (curl_url_set(url.get(),
                   CURLUPART_URL,
                   address.c_str(),
                   CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  const auto scheme = part(url.get(), CURLUPART_SCHEME, 0);
  const auto host = part(url.get(), CURLUPART_HOST, 0);
  const auto port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) {
    return std::nullopt;
  }
  return CurlOrigin{lower(*scheme), lower(*host), std::stol(*port)};
}

// A loopback host as curl connects to it without asking a resolver.
bool is_loopback_literal(const std::string& host) {
  if (host == "localhost" || host == "[::1]") {
    return true;
  }
  in_addr address{};
  std::array<char, INET_ADDRSTRLEN> canonical{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 &&
         inet_ntop(AF_INET, &address, canonical.data(), canonical.size()) != nullptr &&
         host == canonical.data() && (ntohl(address.s_addr) >> 24) == 127;
}

void check_loopback_host(const std::string& host) {
  if (net::is_loopback_host(host)) {
    require(is_loopback_literal(host), "a loopback host is localhost, [::1] or 127.x.x.x");
  }
}

void check_address(const std::string& address) {
  const auto origin = net::parse_origin(address);
  if (origin) {
    require(util::has_web_scheme(address), "an origin has an http or https scheme");
  }
  const auto curl = curl_origin(address);
  if (net::is_loopback(address)) {
    require(origin.has_value(), "a loopback address has an origin");
    if (curl) {
      require(is_loopback_literal(curl->host), "curl goes to the loopback interface too");
      require(curl->host == origin->host, "curl goes to the host that was judged");
      require(std::to_string(curl->port) == origin->port, "curl uses the port that was judged");
    }
  }
  if (!net::sends_in_clear(address) && curl) {
    require(curl->scheme == "https" || (curl->scheme == "http" && is_loopback_literal(curl->host)),
            "curl encrypts what is said not to travel in clear, or keeps it on this machine");
  }
}

void check_same_origin(const std::string& a, const std::string& b) {
  if (!net::same_origin(a, b)) {
    return;
  }
  const auto first = curl_origin(a);
  const auto second = curl_origin(b);
  if (first && second) {
    require(first->scheme == second->scheme && first->host == second->host &&
                first->port == second->port,
            "curl sends two addresses of one origin to one place");
  }
}

constexpr std::array<const char*, 3> ROOTS{
    "https://api.launchpad.net/", "https://gitlab.example.org:8443/", "http://127.0.0.1:8080/"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  check_loopback_host(input);
  check_address(input);
  for (const char* root : ROOTS) {
    check_same_origin(input, root);
  }
  // Two lines: an address and the root it is compared with.
  const auto end = input.find('\n');
  if (end != std::string::npos) {
    const std::string first = input.substr(0, end);
    const std::string second = input.substr(end + 1);
    check_address(first);
    check_same_origin(first, second);
  }
  return 0;
}
