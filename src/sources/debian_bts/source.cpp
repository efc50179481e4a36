#include <sources/debian_bts/source.hpp>

#include <util/url.hpp>
#include <utility>

namespace plovrin::sources::debian_bts {

DebianBtsSource::DebianBtsSource(DebianBtsOptions options)
    : _server(util::without_trailing_slashes(options.server)),
      _soap_url(std::move(options.soap_url)) {}

} // namespace plovrin::sources::debian_bts
