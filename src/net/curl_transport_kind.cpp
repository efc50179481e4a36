#include <net/curl_transport_kind.hpp>

namespace plovrin::net {

TransportKind transport_kind_of(CURLcode code, bool connected, std::string_view message) {
  switch (code) {
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
    return TransportKind::NameResolutionError;
  case CURLE_COULDNT_CONNECT:
    return TransportKind::ConnectError;
  case CURLE_OPERATION_TIMEDOUT:
    return connected ? TransportKind::ReadTimeout : TransportKind::ConnectTimeout;
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_CERTPROBLEM:
  case CURLE_SSL_CIPHER:
  case CURLE_SSL_CACERT_BADFILE:
  case CURLE_SSL_CRL_BADFILE:
  case CURLE_SSL_ISSUER_ERROR:
  case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
  case CURLE_SSL_INVALIDCERTSTATUS:
  case CURLE_SSL_SHUTDOWN_FAILED:
  case CURLE_SSL_ENGINE_NOTFOUND:
  case CURLE_SSL_ENGINE_SETFAILED:
  case CURLE_SSL_ENGINE_INITFAILED:
  case CURLE_USE_SSL_FAILED:
    return TransportKind::TLSError;
  case CURLE_URL_MALFORMAT:
    return TransportKind::InvalidURL;
  case CURLE_UNSUPPORTED_PROTOCOL:
    // Once connected, this is an answer in no HTTP version we accept.
    return connected ? TransportKind::RemoteProtocolError : TransportKind::InvalidURL;
  case CURLE_GOT_NOTHING:
  case CURLE_WEIRD_SERVER_REPLY:
  case CURLE_HTTP2:
  case CURLE_HTTP2_STREAM:
  case CURLE_TOO_MANY_REDIRECTS:
    return TransportKind::RemoteProtocolError;
  case CURLE_RECV_ERROR:
    // curl reports broken chunk framing as a receive error too.
    return message.find("chunked-encoding") != std::string_view::npos
               ? TransportKind::RemoteProtocolError
               : TransportKind::ReadError;
  case CURLE_SEND_ERROR:
    return TransportKind::WriteError;
  case CURLE_PARTIAL_FILE:
    return TransportKind::IncompleteRead;
  case CURLE_BAD_CONTENT_ENCODING:
    return TransportKind::DecodingError;
  default:
    return TransportKind::Other;
  }
}

} // namespace plovrin::net
