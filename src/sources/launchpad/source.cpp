#include <sources/launchpad/source.hpp>

namespace plovrin::sources::launchpad {

LaunchpadSource::LaunchpadSource(LaunchpadOptions) {
  throw Failure("NotAvailable", "this source is not available in this build yet");
}

ActivityReport LaunchpadSource::collect(const std::string&, DateTime, DateTime) {
  throw Failure("NotAvailable", "this source is not available in this build yet");
}

} // namespace plovrin::sources::launchpad
