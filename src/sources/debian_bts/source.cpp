#include <net/url.hpp>
#include <sources/debian_bts/source.hpp>

#include <utility>

namespace plovrin::sources::debian_bts {

DebianBtsSource::DebianBtsSource(DebianBtsOptions options)
    : server_(net::without_trailing_slashes(options.server)),
      soap_url_(std::move(options.soap_url)) {}

} // namespace plovrin::sources::debian_bts
