#include <sources/debian_bts/source.hpp>

namespace plovrin::sources::debian_bts {

DebianBtsSource::DebianBtsSource(DebianBtsOptions) {
  throw Failure("NotAvailable", "this source is not available in this build yet");
}

ActivityReport DebianBtsSource::collect(const std::string&, DateTime, DateTime) {
  throw Failure("NotAvailable", "this source is not available in this build yet");
}

} // namespace plovrin::sources::debian_bts
