#pragma once

#include <sources/launchpad/authorization_flow.hpp>
#include <sources/launchpad/client.hpp>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace plovrin::sources::launchpad {

// A client that reads public data only: requests are signed with the
// application name as consumer key and no token.
std::unique_ptr<WebService> login_anonymously(const std::string& application_name,
                                              const ServiceRoot& root);

// A client that acts for the person who runs the program, with the OAuth
// token kept in `credentials_file` (or the default store). Without one, the
// person authorises the application in a web browser first; `prompt` tells
// them how, `timing` paces the wait, and the token is stored for later runs.
std::unique_ptr<WebService> login_with(const std::string& application_name,
                                       const ServiceRoot& root,
                                       const std::optional<std::string>& credentials_file,
                                       std::ostream& prompt,
                                       FlowTiming timing = {});

} // namespace plovrin::sources::launchpad
