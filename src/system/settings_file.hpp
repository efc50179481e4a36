#pragma once

#include <model/failure.hpp>

#include <cstddef>
#include <filesystem>
#include <string>

namespace plovrin::system {

// The most a settings file (the config, stored credentials) may hold.
inline constexpr std::size_t MAX_SETTINGS_FILE = std::size_t{1024} * 1024;

// A file that could not be opened or read; `error()` is the errno value, for
// the caller to name in its own words.
class UnreadableFile : public Failure {
public:
  explicit UnreadableFile(int error)
      : Failure("UnreadableFile", "cannot read the file"), error_(error) {}

  int error() const noexcept { return error_; }

private:
  int error_;
};

// A file that opened but is not one to read whole: "{file}: not a regular
// file", "{file}: larger than 1 MiB".
class UnfitFile : public Failure {
public:
  explicit UnfitFile(const std::string& message) : Failure("UnfitFile", message) {}
};

// The whole content of `file`, which must be a regular file of at most
// MAX_SETTINGS_FILE bytes. The size is checked on the opened file and again
// while reading, so neither a device, a pipe nor a file that grows meanwhile
// is read without end. A directory is unreadable with EISDIR.
std::string read_settings_file(const std::filesystem::path& file);

} // namespace plovrin::system
