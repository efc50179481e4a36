#include <net/curl_transport_kind.hpp>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::net {
namespace {

TEST(CurlTransportKind, CurlFailureGivesItsKind) {
  struct Case {
    CURLcode code;
    bool connected;
    std::string message;
    TransportKind kind;
  };
  const std::vector<Case> cases{
      {CURLE_COULDNT_RESOLVE_HOST, false, "", TransportKind::NameResolutionError},
      {CURLE_COULDNT_RESOLVE_PROXY, false, "", TransportKind::NameResolutionError},
      {CURLE_COULDNT_CONNECT, false, "", TransportKind::ConnectError},
      // A timeout before the request went out is one of connecting.
      {CURLE_OPERATION_TIMEDOUT, false, "", TransportKind::ConnectTimeout},
      {CURLE_OPERATION_TIMEDOUT, true, "", TransportKind::ReadTimeout},
      {CURLE_SSL_CONNECT_ERROR, false, "", TransportKind::TLSError},
      {CURLE_PEER_FAILED_VERIFICATION, false, "", TransportKind::TLSError},
      {CURLE_SSL_CACERT_BADFILE, false, "", TransportKind::TLSError},
      {CURLE_USE_SSL_FAILED, false, "", TransportKind::TLSError},
      {CURLE_URL_MALFORMAT, false, "", TransportKind::InvalidURL},
      {CURLE_UNSUPPORTED_PROTOCOL, false, "", TransportKind::InvalidURL},
      {CURLE_UNSUPPORTED_PROTOCOL, true, "", TransportKind::RemoteProtocolError},
      {CURLE_GOT_NOTHING, true, "", TransportKind::RemoteProtocolError},
      {CURLE_WEIRD_SERVER_REPLY, true, "", TransportKind::RemoteProtocolError},
      {CURLE_TOO_MANY_REDIRECTS, true, "", TransportKind::RemoteProtocolError},
      {CURLE_RECV_ERROR, true, "Connection reset by peer", TransportKind::ReadError},
      {CURLE_RECV_ERROR,
       true,
       "Illegal or missing hexadecimal sequence in chunked-encoding",
       TransportKind::RemoteProtocolError},
      {CURLE_SEND_ERROR, true, "", TransportKind::WriteError},
      {CURLE_PARTIAL_FILE, true, "", TransportKind::IncompleteRead},
      {CURLE_BAD_CONTENT_ENCODING, true, "", TransportKind::DecodingError},
      {CURLE_OUT_OF_MEMORY, true, "", TransportKind::Other},
      {CURLE_ABORTED_BY_CALLBACK, false, "", TransportKind::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(curl_easy_strerror(c.code)) + (c.connected ? ", sent" : "") + " " +
                 c.message);
    EXPECT_EQ(transport_kind_of(c.code, c.connected, c.message), c.kind);
  }
}

} // namespace
} // namespace plovrin::net
