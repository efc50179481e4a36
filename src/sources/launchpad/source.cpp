#include <net/errors.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/launchpad/sign_in.hpp>
#include <sources/launchpad/source.hpp>
#include <util/text.hpp>

#include <utility>

namespace plovrin::sources::launchpad {

LaunchpadSource::LaunchpadSource(LaunchpadOptions options)
    : _root(resolve_service_root(options.service, options.service_root)),
      _application_name(std::move(options.application_name)), _interaction{
                                                                  options.prompt,
                                                                  std::move(options.is_terminal),
                                                                  std::move(options.environment),
                                                                  options.sign_in_timing} {
  if (options.anonymous) {
    _lp = login_anonymously(_application_name, _root);
    return;
  }
  Login login = login_with(_application_name, _root, options.credentials_file, _interaction);
  _lp = std::move(login.service);
  _unconfirmed_credentials = std::move(login.stored_in);
}

LaunchpadSource::~LaunchpadSource() = default;
LaunchpadSource::LaunchpadSource(LaunchpadSource&&) noexcept = default;
LaunchpadSource& LaunchpadSource::operator=(LaunchpadSource&&) noexcept = default;

std::optional<Entry> LaunchpadSource::_find_person(const std::string& username) {
  // Only the first request can tell stored credentials that were refused
  // from a failure of the service.
  const auto stored = std::exchange(_unconfirmed_credentials, std::nullopt);
  try {
    return _lp->person(username);
  } catch (const net::HttpStatusError& failure) {
    if (failure.status() != 401 || !stored) {
      throw;
    }
  }
  _lp = login_again(_application_name, _root, *stored, username, _interaction);
  return _lp->person(username);
}

Entry LaunchpadSource::get_person(const std::string& username) {
  auto person = _find_person(username);
  if (!person) {
    throw LookupFailure("no Launchpad user named " + util::quoted(username));
  }
  return std::move(*person);
}

} // namespace plovrin::sources::launchpad
