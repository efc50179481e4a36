#include <model/failure.hpp>
#include <net/url.hpp>
#include <sources/launchpad/credentials.hpp>
#include <system/environment.hpp>
#include <system/settings_file.hpp>
#include <util/config_directory.hpp>
#include <util/text.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

namespace plovrin::sources::launchpad {

namespace fs = std::filesystem;

namespace {

Failure store_failure(const std::string& what, const fs::path& path, int error = errno) {
  return Failure("CredentialsError",
                 what + " " + util::quoted(path.string()) + ": " + std::strerror(error));
}

// The keys of the section "[1]"; other sections are ignored.
std::map<std::string, std::string> read_section(std::istream& in) {
  std::map<std::string, std::string> values;
  std::string section;
  std::string line;
  while (std::getline(in, line)) {
    const std::string text = util::trim(line);
    if (text.empty() || text.front() == '#' || text.front() == ';') {
      continue;
    }
    if (text.front() == '[' && text.back() == ']') {
      section = util::trim(text.substr(1, text.size() - 2));
      continue;
    }
    const auto equals = text.find('=');
    if (section == "1" && equals != std::string::npos) {
      values[util::trim(text.substr(0, equals))] = util::trim(text.substr(equals + 1));
    }
  }
  return values;
}

void make_private_directories(const fs::path& directory) {
  if (directory.empty() || fs::exists(directory)) {
    return;
  }
  make_private_directories(directory.parent_path());
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    throw store_failure("cannot create the directory", directory);
  }
  ::chmod(directory.c_str(), 0700); // the umask must not open it up
}

void write_all(int fd, const std::string& text, const fs::path& path) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      throw store_failure("cannot write", path);
    }
    done += static_cast<std::size_t>(n);
  }
}

// A new private file next to its destination, removed unless it is moved there.
struct PendingFile {
  std::string path;
  int fd = -1;

  explicit PendingFile(const fs::path& pattern) : path(pattern.string()) {
    fd = ::mkstemp(path.data());
    if (fd < 0) {
      throw store_failure("cannot create", path);
    }
  }
  ~PendingFile() {
    if (fd >= 0) {
      ::close(fd);
    }
    if (!path.empty()) {
      ::unlink(path.c_str());
    }
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  void move_to(const fs::path& destination) {
    ::close(fd);
    fd = -1;
    if (::rename(path.c_str(), destination.c_str()) != 0) {
      throw store_failure("cannot replace", destination);
    }
    path.clear();
  }
};

std::string file_name_for(const std::string& service_root) {
  std::string name = "launchpad-";
  std::string_view rest = service_root;
  if (const auto scheme_end = rest.find("://"); scheme_end != std::string_view::npos) {
    name += std::string(rest.substr(0, scheme_end)) + "-";
    rest.remove_prefix(scheme_end + 3);
  }
  for (const char c : net::without_trailing_slashes(rest)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-';
    name += plain ? c : '_';
  }
  return name + ".ini";
}

bool is_storable(const AccessToken& access) {
  return is_storable_credential(access.consumer_key) && is_storable_credential(access.token) &&
         is_storable_credential(access.secret);
}

} // namespace

bool is_storable_credential(std::string_view value) {
  // The reader trims blanks around a value, so only inner ones read back.
  if (value.starts_with(' ') || value.ends_with(' ')) {
    return false;
  }
  for (const char c : value) {
    if (c < ' ' || c > '~') {
      return false;
    }
  }
  return true;
}

std::optional<AccessToken> load_credentials(const fs::path& path) {
  std::error_code missing;
  if (!fs::exists(path, missing)) {
    return std::nullopt;
  }
  // A directory opens and reads as an empty file, which would start a sign-in.
  if (fs::is_directory(path, missing)) {
    throw Failure("CredentialsError",
                  util::quoted(path.string()) + " is a directory, not a credentials file");
  }
  std::string text;
  try {
    text = system::read_settings_file(path);
  } catch (const system::UnreadableFile& failure) {
    throw store_failure("cannot read the credentials file", path, failure.error());
  } catch (const system::UnfitFile& failure) {
    throw Failure("CredentialsError", failure.what());
  }
  if (util::trim(text).empty()) {
    return std::nullopt;
  }
  std::istringstream content(text);
  const auto values = read_section(content);
  const auto token = values.find("access_token");
  const auto secret = values.find("access_secret");
  if (token == values.end() || secret == values.end() || token->second.empty()) {
    throw Failure("CredentialsError",
                  "the credentials file " + util::quoted(path.string()) +
                      " holds no OAuth access token; remove it to authorise again");
  }
  const auto consumer = values.find("consumer_key");
  AccessToken access{
      consumer == values.end() ? "" : consumer->second, token->second, secret->second};
  if (!is_storable(access)) {
    throw Failure("CredentialsError",
                  "the credentials file " + util::quoted(path.string()) +
                      " holds a value that is not printable ASCII; remove it to authorise again");
  }
  return access;
}

void save_credentials(const fs::path& path, const AccessToken& access) {
  // The reader takes a file without a token for a broken one.
  if (access.token.empty()) {
    throw Failure("CredentialsError", "refusing to store credentials without an access token");
  }
  if (!is_storable(access)) {
    throw Failure("CredentialsError",
                  "refusing to store credentials that hold anything but printable ASCII");
  }
  const fs::path directory = path.parent_path();
  make_private_directories(directory);

  PendingFile pending((directory.empty() ? fs::path(".") : directory) /
                      ("." + path.filename().string() + ".XXXXXX"));
  if (::fchmod(pending.fd, 0600) != 0) {
    throw store_failure("cannot restrict the permissions of", pending.path);
  }
  write_all(pending.fd,
            "[1]\nconsumer_key = " + access.consumer_key + "\nconsumer_secret = \naccess_token = " +
                access.token + "\naccess_secret = " + access.secret + "\n",
            pending.path);
  if (::fsync(pending.fd) != 0) {
    throw store_failure("cannot write", pending.path);
  }
  pending.move_to(path);
}

void check_can_save(const fs::path& path) {
  // The directories that are missing would be made in the nearest one there is.
  fs::path directory = path.parent_path();
  std::error_code ignored;
  while (!directory.empty() && !fs::exists(directory, ignored)) {
    directory = directory.parent_path();
  }
  if (directory.empty()) {
    directory = ".";
  }
  if (!fs::is_directory(directory, ignored)) {
    errno = ENOTDIR;
  } else if (::access(directory.c_str(), W_OK | X_OK) == 0) {
    return;
  }
  throw Failure("CredentialsError",
                "cannot save the Launchpad credentials to " + util::quoted(path.string()) + " (" +
                    util::quoted(directory.string()) + ": " + std::strerror(errno) +
                    "), so the sign-in was not started: make it writable or give "
                    "--credentials-file");
}

bool readable_by_others(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && (status.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

fs::path default_credentials_path(const std::string& service_root) {
  const auto directory = util::config_directory(system::env_var);
  if (!directory) {
    throw Failure("CredentialsError",
                  "neither XDG_CONFIG_HOME nor HOME is set; give --credentials-file");
  }
  return *directory / file_name_for(service_root);
}

} // namespace plovrin::sources::launchpad
