#include <net/url.hpp>
#include <sources/debian_bts/source.hpp>

#include <utility>

namespace plovrin::sources::debian_bts {

DebianBtsSource::DebianBtsSource(DebianBtsOptions options)
    : _server(net::without_trailing_slashes(options.server)),
      _soap_url(std::move(options.soap_url)) {}

} // namespace plovrin::sources::debian_bts
