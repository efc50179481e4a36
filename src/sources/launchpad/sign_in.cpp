#include <model/failure.hpp>
#include <net/url.hpp>
#include <sources/launchpad/authorization_flow.hpp>
#include <sources/launchpad/credentials.hpp>
#include <sources/launchpad/kept_members.hpp>
#include <sources/launchpad/sign_in.hpp>
#include <sources/source.hpp>
#include <util/text.hpp>

#include <ostream>

namespace plovrin::sources::launchpad {

namespace {

std::unique_ptr<WebService> login_afresh(const std::string& application_name,
                                         const ServiceRoot& root,
                                         const std::filesystem::path& path,
                                         const Interaction& interaction) {
  check_can_save(path);
  const AccessToken granted = authorize(root.web, application_name, interaction);
  save_credentials(path, granted);
  return std::make_unique<WebService>(root, granted, kept_members);
}

} // namespace

std::unique_ptr<WebService> login_anonymously(const std::string& application_name,
                                              const ServiceRoot& root) {
  return std::make_unique<WebService>(root, AccessToken{application_name, "", ""}, kept_members);
}

Login login_with(const std::string& application_name,
                 const ServiceRoot& root,
                 const std::optional<std::string>& credentials_file,
                 const Interaction& interaction) {
  // The token would travel in clear text over any network but the loopback.
  if (net::sends_in_clear(root.root)) {
    throw Failure("InsecureServiceRoot",
                  "refusing to send OAuth credentials over plain http to " + root.root +
                      "; use an https address or --anonymous");
  }
  const std::filesystem::path path = credentials_file ? std::filesystem::path(*credentials_file)
                                                      : default_credentials_path(root.root);
  if (auto stored = load_credentials(path)) {
    if (readable_by_others(path)) {
      const std::string file = util::quoted(path.string());
      interaction.prompt.get() << "warning: " << file << " is readable by others; run chmod 600 "
                               << file << std::endl;
    }
    if (stored->consumer_key.empty()) {
      stored->consumer_key = application_name;
    }
    return Login{std::make_unique<WebService>(root, std::move(*stored), kept_members), path};
  }
  return Login{login_afresh(application_name, root, path, interaction), std::nullopt};
}

std::unique_ptr<WebService> login_again(const std::string& application_name,
                                        const ServiceRoot& root,
                                        const std::filesystem::path& stored_in,
                                        const std::string& username,
                                        const Interaction& interaction) {
  if (!interaction.is_terminal()) {
    throw SignInFailure("the stored Launchpad credentials in " + stored_in.string() +
                        " were refused (expired or revoked): run `plovrin launchpad " + username +
                        "` on a terminal to sign in again");
  }
  interaction.prompt.get() << "Launchpad refused the stored credentials in " << stored_in.string()
                           << " (expired or revoked); signing in again." << std::endl;
  return login_afresh(application_name, root, stored_in, interaction);
}

} // namespace plovrin::sources::launchpad
