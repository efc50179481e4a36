#include <system/settings_file.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plovrin::system {

namespace {

// Closes the descriptor when it goes.
class OpenFile {
public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  OpenFile(OpenFile&&) = delete;
  OpenFile& operator=(OpenFile&&) = delete;

  int get() const { return fd_; }

private:
  int fd_;
};

UnfitFile too_large(const std::filesystem::path& file) {
  return UnfitFile(file.string() + ": larger than 1 MiB");
}

} // namespace

std::string read_settings_file(const std::filesystem::path& file) {
  // Not blocking: opening a FIFO would otherwise wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    throw UnreadableFile(errno);
  }
  const OpenFile open(fd);
  struct stat status {};
  if (::fstat(open.get(), &status) != 0) {
    throw UnreadableFile(errno);
  }
  if (S_ISDIR(status.st_mode)) {
    throw UnreadableFile(EISDIR);
  }
  if (!S_ISREG(status.st_mode)) {
    throw UnfitFile(file.string() + ": not a regular file");
  }
  if (status.st_size > static_cast<off_t>(MAX_SETTINGS_FILE)) {
    throw too_large(file);
  }
  // One byte more than allowed tells a file that grew since fstat.
  std::string text(MAX_SETTINGS_FILE + 1, '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = ::read(open.get(), text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      throw UnreadableFile(errno);
    }
    if (count == 0) {
      break;
    }
    done += static_cast<std::size_t>(count);
  }
  if (done > MAX_SETTINGS_FILE) {
    throw too_large(file);
  }
  text.resize(done);
  return text;
}

} // namespace plovrin::system
