#pragma once

#include <sources/launchpad/authorization_flow.hpp>
#include <sources/launchpad/client.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace plovrin::sources::launchpad {

// A client that reads public data only: requests are signed with the
// application name as consumer key and no token.
std::unique_ptr<WebService> login_anonymously(const std::string& application_name,
                                              const ServiceRoot& root);

// A signed-in client, and where its token came from.
struct Login {
  std::unique_ptr<WebService> service;
  // The file the token was read from; nothing when it was granted in this run.
  std::optional<std::filesystem::path> stored_in;
};

// A client that acts for the person who runs the program, with the OAuth
// token kept in `credentials_file` (or the default store). Without one, the
// person authorises the application first (see `authorize`) and the token is
// stored for later runs.
Login login_with(const std::string& application_name,
                 const ServiceRoot& root,
                 const std::optional<std::string>& credentials_file,
                 const Interaction& interaction);

// After the service refused the token stored in `stored_in` (expired or
// revoked): on a terminal the person authorises the application anew and the
// file is replaced; otherwise SignInFailure says how to mend it, naming
// `username` in the command to run.
std::unique_ptr<WebService> login_again(const std::string& application_name,
                                        const ServiceRoot& root,
                                        const std::filesystem::path& stored_in,
                                        const std::string& username,
                                        const Interaction& interaction);

} // namespace plovrin::sources::launchpad
