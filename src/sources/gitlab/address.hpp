#pragma once

#include <string>
#include <string_view>

namespace plovrin::sources::gitlab {

// The host of an instance's address, in lower case, without port, user
// information or IPv6 brackets; an address without "//" is read as https.
std::string host_of(std::string_view url);

// The address with the password of its user information left out, so that
// it can be shown in a message.
std::string without_password(std::string_view url);

} // namespace plovrin::sources::gitlab
