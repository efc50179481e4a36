#include <sources/launchpad/client.hpp>
#include <sources/launchpad/sign_in.hpp>
#include <sources/launchpad/source.hpp>
#include <sources/toolkit/text.hpp>

namespace plovrin::sources::launchpad {

LaunchpadSource::LaunchpadSource(LaunchpadOptions options)
    : _service(std::move(options.service)), _anonymous(options.anonymous),
      _application_name(std::move(options.application_name)),
      _credentials_file(std::move(options.credentials_file)),
      _service_root(std::move(options.service_root)), _prompt(options.prompt),
      _sign_in_timing(options.sign_in_timing), _lp(_connect()) {}

LaunchpadSource::~LaunchpadSource() = default;
LaunchpadSource::LaunchpadSource(LaunchpadSource&&) noexcept = default;
LaunchpadSource& LaunchpadSource::operator=(LaunchpadSource&&) noexcept = default;

std::unique_ptr<WebService> LaunchpadSource::_connect() const {
  const ServiceRoot root = resolve_service_root(_service, _service_root);
  if (_anonymous) {
    return login_anonymously(_application_name, root);
  }
  return login_with(_application_name, root, _credentials_file, _prompt, _sign_in_timing);
}

Entry LaunchpadSource::get_person(const std::string& username) {
  auto person = _lp->person(username);
  if (!person) {
    throw LookupFailure("no Launchpad user named " + sources::quoted(username));
  }
  return std::move(*person);
}

} // namespace plovrin::sources::launchpad
