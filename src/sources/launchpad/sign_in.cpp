#include <model/failure.hpp>
#include <net/url.hpp>
#include <sources/launchpad/authorization_flow.hpp>
#include <sources/launchpad/credentials.hpp>
#include <sources/launchpad/sign_in.hpp>

namespace plovrin::sources::launchpad {

std::unique_ptr<WebService> login_anonymously(const std::string& application_name,
                                              const ServiceRoot& root) {
  return std::make_unique<WebService>(root, AccessToken{application_name, "", ""});
}

std::unique_ptr<WebService> login_with(const std::string& application_name,
                                       const ServiceRoot& root,
                                       const std::optional<std::string>& credentials_file,
                                       std::ostream& prompt,
                                       FlowTiming timing) {
  // The token would travel in clear text over any network but the loopback.
  if (net::sends_in_clear(root.root)) {
    throw Failure("InsecureServiceRoot",
                  "refusing to send OAuth credentials over plain http to " + root.root +
                      "; use an https address or --anonymous");
  }
  const std::filesystem::path path = credentials_file ? std::filesystem::path(*credentials_file)
                                                      : default_credentials_path(root.root);
  if (auto stored = load_credentials(path)) {
    if (stored->consumer_key.empty()) {
      stored->consumer_key = application_name;
    }
    return std::make_unique<WebService>(root, std::move(*stored));
  }
  const AccessToken granted = authorize(root.web, application_name, prompt, timing);
  save_credentials(path, granted);
  return std::make_unique<WebService>(root, granted);
}

} // namespace plovrin::sources::launchpad
