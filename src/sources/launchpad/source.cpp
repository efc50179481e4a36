#include <net/errors.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/launchpad/sign_in.hpp>
#include <sources/launchpad/source.hpp>
#include <util/text.hpp>

#include <utility>

namespace plovrin::sources::launchpad {

LaunchpadSource::LaunchpadSource(LaunchpadOptions options)
    : root_(resolve_service_root(options.service, options.service_root)),
      application_name_(std::move(options.application_name)), interaction_{
                                                                  options.prompt,
                                                                  std::move(options.is_terminal),
                                                                  std::move(options.environment),
                                                                  options.sign_in_timing} {
  if (options.anonymous) {
    web_service_ = login_anonymously(application_name_, root_);
    return;
  }
  Login login = login_with(application_name_, root_, options.credentials_file, interaction_);
  web_service_ = std::move(login.service);
  unconfirmed_credentials_ = std::move(login.stored_in);
}

LaunchpadSource::~LaunchpadSource() = default;
LaunchpadSource::LaunchpadSource(LaunchpadSource&&) noexcept = default;
LaunchpadSource& LaunchpadSource::operator=(LaunchpadSource&&) noexcept = default;

std::optional<Resource> LaunchpadSource::find_person(const std::string& username) {
  // Only the first request can tell stored credentials that were refused
  // from a failure of the service.
  const auto stored = std::exchange(unconfirmed_credentials_, std::nullopt);
  try {
    return web_service_->person(username);
  } catch (const net::HttpStatusError& failure) {
    if (failure.status() != 401 || !stored) {
      throw;
    }
  }
  web_service_ = login_again(application_name_, root_, *stored, username, interaction_);
  return web_service_->person(username);
}

Resource LaunchpadSource::get_person(const std::string& username) {
  auto person = find_person(username);
  if (!person) {
    throw LookupFailure("no Launchpad user named " + util::quoted(username));
  }
  return std::move(*person);
}

} // namespace plovrin::sources::launchpad
