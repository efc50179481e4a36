#pragma once

#include <sources/launchpad/oauth.hpp>

#include <filesystem>
#include <optional>

namespace plovrin::sources::launchpad {

// The stored OAuth credentials in `path` (an INI file with the section "[1]"
// and the keys consumer_key, consumer_secret, access_token, access_secret).
// A missing or empty file holds none; a file without a token is a failure.
std::optional<AccessToken> load_credentials(const std::filesystem::path& path);

// Replaces `path` atomically by a file of mode 0600 holding `access`;
// directories that are missing on the way are created with mode 0700.
void save_credentials(const std::filesystem::path& path, const AccessToken& access);

// The file for `service_root` in the program's configuration directory:
// $XDG_CONFIG_HOME/plovrin, else ~/.config/plovrin.
std::filesystem::path default_credentials_path(const std::string& service_root);

} // namespace plovrin::sources::launchpad
