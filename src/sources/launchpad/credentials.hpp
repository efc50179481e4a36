#pragma once

#include <sources/launchpad/oauth.hpp>

#include <filesystem>
#include <optional>
#include <string_view>

namespace plovrin::sources::launchpad {

// Whether `value` holds printable ASCII only, without a blank at either end,
// so that it is written and read back unchanged and cannot add a line to the
// file. The empty text passes: the anonymous secret is empty.
bool is_storable_credential(std::string_view value);

// The stored OAuth credentials in `path` (an INI file with the section "[1]"
// and the keys consumer_key, consumer_secret, access_token, access_secret).
// A missing or empty file holds none; a directory, a file without a token, or
// with a value that could not have been stored, is a failure.
std::optional<AccessToken> load_credentials(const std::filesystem::path& path);

// Replaces `path` atomically by a file of mode 0600 holding `access`;
// directories that are missing on the way are created with mode 0700. An
// empty access token or a value that is not storable is refused before
// anything is written: whatever is stored reads back unchanged.
void save_credentials(const std::filesystem::path& path, const AccessToken& access);

// Raises the failure that would keep save_credentials from storing a file at
// `path` for want of a directory to write in, without touching anything: so
// that a sign-in is not granted only to be lost.
void check_can_save(const std::filesystem::path& path);

// Whether users other than the owner may read the file at `path`.
bool readable_by_others(const std::filesystem::path& path);

// The file for `service_root` in the program's configuration directory:
// $XDG_CONFIG_HOME/plovrin, else ~/.config/plovrin.
std::filesystem::path default_credentials_path(const std::string& service_root);

} // namespace plovrin::sources::launchpad
