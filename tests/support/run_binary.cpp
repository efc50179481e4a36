/*
 * Runs the plovrin binary under test in a controlled setting. Each run gets a fresh TempDir as
 * HOME, a PATH naming an empty folder, and only the listed variables. The binary can be run to the
 * end through process::run_process (optionally behind /bin/sh for a redirection), left in the
 * background with its output going to files, or run on a pseudo-terminal whose screen a callback
 * can watch. Every run is capped at RUN_LIMIT, and a death by signal reads as the negated signal
 * number.
 */
#include <process/process.hpp>
#include <support/run_binary.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace plovrin::testing {

namespace fs = std::filesystem;

// mkdtemp replaces the XXXXXX in place, hence the writable buffer, and the replaced pattern
// becomes the path.
TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "plovrin-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error(std::string("cannot create a temporary directory: ") +
                             std::strerror(errno));
  }
  path_ = pattern;
}

// Errors are swallowed since a destructor must not throw.
TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

// Parent folders are created, so `name` may hold subfolders. The stream is closed at the end of
// the block before `mode` replaces all permission bits, e.g. 0600 leaves only owner read and
// write.
fs::path TempDir::write(const std::string& name, const std::string& content, int mode) const {
  const fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << content;
    if (!stream) {
      throw std::runtime_error("cannot write " + file.string());
    }
  }
  fs::permissions(file, static_cast<fs::perms>(mode), fs::perm_options::replace);
  return file;
}

namespace {

// The minimal environment of a run, with HOME below `home`.
std::map<std::string, std::string>
child_environment(const TempDir& home, const std::map<std::string, std::string>& env) {
  // PATH names an empty folder, so the binary finds no other program by bare name.
  const fs::path empty_bin = home.path() / "empty-bin";
  fs::create_directories(empty_bin);

  std::map<std::string, std::string> environment{
      {"PATH", empty_bin.string()},
      {"HOME", home.path().string()},
      {"XDG_CONFIG_HOME", (home.path() / ".config").string()},
      {"LANG", "C.UTF-8"},
  };
  // Sanitizer settings of the test run reach the binary too.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      environment[name] = value;
    }
  }
  // The caller's variables come last and override everything, PATH and HOME included.
  for (const auto& [name, value] : env) {
    environment[name] = value;
  }
  return environment;
}

// Bounds every run, in each of the three ways of running.
constexpr auto RUN_LIMIT = std::chrono::seconds(60);

// Reads errno when called, so it has to come straight after the call that failed.
std::runtime_error system_error(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// A file descriptor closed when it goes.
class Descriptor {
public:
  // -1 means no descriptor; close() clears it, so closing early and then destroying closes only
  // once.
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  void close() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

private:
  int fd_;
};

// Appends what `fd` has to `sink`; false once it has nothing more to give
// (end of file, or EIO from a terminal whose other side is closed).
bool drain(const Descriptor& fd, std::string& sink) {
  std::array<char, 4096> buffer{};
  const ssize_t count = ::read(fd.get(), buffer.data(), buffer.size());
  if (count > 0) {
    sink.append(buffer.data(), static_cast<std::size_t>(count));
    return true;
  }
  return count < 0 && errno == EINTR;
}

// The argument and environment vectors of a plovrin run, for posix_spawn.
class SpawnWords {
public:
  // argv[0] is PLOVRIN_BINARY. The char pointers point into words_ and lines_ and are taken only
  // after those vectors are complete, so no growth moves the strings under them; the object must
  // outlive the posix_spawn call.
  SpawnWords(const std::vector<std::string>& args,
             const std::map<std::string, std::string>& environment) {
    words_.emplace_back(PLOVRIN_BINARY);
    words_.insert(words_.end(), args.begin(), args.end());
    for (std::string& word : words_) {
      argv_.push_back(word.data());
    }
    argv_.push_back(nullptr);
    for (const auto& [variable, value] : environment) {
      lines_.push_back(variable + "=" + value);
    }
    for (std::string& line : lines_) {
      envp_.push_back(line.data());
    }
    envp_.push_back(nullptr);
  }

  char* const* argv() const { return argv_.data(); }
  char* const* envp() const { return envp_.data(); }

private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
  std::vector<std::string> lines_;
  std::vector<char*> envp_;
};

// The exit code as RunResult gives it.
int exit_code_of(int status) {
  // A kill by SIGKILL gives -9; a normal exit with 3 gives 3.
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

// stdin is /dev/null, and stdout and stderr go to files in the output folder so that wait() can
// read them after the exit.
BackgroundRun::BackgroundRun(const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& env) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string out = (output_.path() / "out").string();
  const std::string err = (output_.path() / "err").string();
  posix_spawn_file_actions_addopen(
      &actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(
      &actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The signals a test sends take their default course, even when the tests
  // run where they are ignored or blocked (a background job's SIGINT).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  // An empty mask unblocks everything in the child; SIGINT and SIGTERM are then reset to their
  // default action.
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const SpawnWords words(args, child_environment(home_, env));
  const int spawned =
      ::posix_spawn(&pid_, PLOVRIN_BINARY, &actions, &attributes, words.argv(), words.envp());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno, so it is copied there for
  // system_error.
  if (spawned != 0) {
    errno = spawned;
    throw system_error("cannot start plovrin");
  }
}

// A run never waited for is killed and reaped here so that no zombie is left; the loop retries a
// wait cut short by a signal.
BackgroundRun::~BackgroundRun() {
  if (!collected_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

// Checks every 10 ms; past the deadline it sends SIGKILL on each pass until the child is gone, and
// the code then reads -9.
RunResult BackgroundRun::wait() {
  const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  collected_ = true;
  RunResult result;
  result.exit_code = exit_code_of(status);
  result.out = read_file(output_.path() / "out");
  result.err = read_file(output_.path() / "err");
  return result;
}

// Runs `program` in the environment that run_plovrin describes.
RunResult run_in_test_environment(const std::string& program,
                                  const std::vector<std::string>& args,
                                  const std::map<std::string, std::string>& env) {
  const TempDir home;
  process::ProcessOptions options;
  options.timeout = RUN_LIMIT;
  options.environment = child_environment(home, env);
  const process::ProcessResult run = process::run_process(program, args, options);

  RunResult result;
  // The same negation as exit_code_of, so all runners report a signal alike.
  result.exit_code = run.signaled ? -run.exit_status : run.exit_status;
  result.out = run.out;
  result.err = run.err;
  return result;
}

RunResult run_plovrin(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env) {
  return run_in_test_environment(PLOVRIN_BINARY, args, env);
}

RunResult run_plovrin_redirected(const std::string& redirection,
                                 const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& env) {
  // In the sh -c script, $0 is the binary and "$@" its arguments; exec replaces the shell, so the
  // exit code and signals are plovrin's own. The redirection is appended verbatim, e.g. "2>&1".
  std::vector<std::string> shell_args{"-c", "exec \"$0\" \"$@\" " + redirection, PLOVRIN_BINARY};
  shell_args.insert(shell_args.end(), args.begin(), args.end());
  return run_in_test_environment("/bin/sh", shell_args, env);
}

RunResult run_plovrin_on_terminal(const std::vector<std::string>& args,
                                  const std::map<std::string, std::string>& env,
                                  TerminalShape shape,
                                  const std::function<void(pid_t, const std::string&)>& on_screen) {
  // stdin and stderr go to the terminal and stdout to a pipe, so `out` gets stdout and `err` gets
  // all that appears on the screen.
  const TempDir home;
  // O_NOCTTY keeps the terminal from becoming the test program's controlling terminal.
  const Descriptor terminal(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  std::array<char, 128> name{};
  if (terminal.get() < 0 || ::grantpt(terminal.get()) != 0 || ::unlockpt(terminal.get()) != 0 ||
      ::ptsname_r(terminal.get(), name.data(), name.size()) != 0) {
    throw system_error("cannot open a pseudo-terminal");
  }
  Descriptor side(::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  // Raw mode, so bytes pass through without echo or line processing.
  termios mode{};
  if (side.get() < 0 || ::tcgetattr(side.get(), &mode) != 0) {
    throw system_error("cannot open the pseudo-terminal's other side");
  }
  ::cfmakeraw(&mode);
  ::tcsetattr(side.get(), TCSANOW, &mode);
  // winsize takes rows before columns.
  const winsize size{shape.rows, shape.columns, 0, 0};
  ::ioctl(side.get(), TIOCSWINSZ, &size);
  std::array<int, 2> pipe_ends{};
  // O_CLOEXEC on every end, so the child holds only the copies placed by dup2.
  if (::pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
    throw system_error("cannot create a pipe");
  }
  const Descriptor out(pipe_ends[0]);
  Descriptor out_write(pipe_ends[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, side.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, side.get(), STDERR_FILENO);
  std::map<std::string, std::string> terminal_env = env;
  // try_emplace keeps a TERM the caller gave.
  terminal_env.try_emplace("TERM", "xterm");
  SpawnWords words(args, child_environment(home, terminal_env));
  pid_t pid = -1;
  const int spawned =
      ::posix_spawn(&pid, PLOVRIN_BINARY, &actions, nullptr, words.argv(), words.envp());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    errno = spawned;
    throw system_error("cannot start plovrin");
  }
  // The reads below can only end once the parent's copies are closed: after the child exits, the
  // pipe then gives end of file and the terminal gives EIO.
  side.close();
  out_write.close();

  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
  bool out_open = true;
  bool terminal_open = true;
  // Polls both sources with a 100 ms timeout; a finished source is passed as -1, which poll
  // ignores. The loop ends when both are done or at the deadline.
  while ((out_open || terminal_open) && std::chrono::steady_clock::now() < deadline) {
    std::array<pollfd, 2> fds{
        {{out_open ? out.get() : -1, POLLIN, 0}, {terminal_open ? terminal.get() : -1, POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), 100) <= 0) {
      continue;
    }
    if (fds[0].revents != 0) {
      out_open = drain(out, result.out);
    }
    if (fds[1].revents != 0) {
      // After each chunk the callback gets the child's pid and the whole screen so far.
      terminal_open = drain(terminal, result.err);
      if (on_screen) {
        on_screen(pid, result.err);
      }
    }
  }
  // Killed only if output was still open at the deadline.
  if (out_open || terminal_open) {
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = exit_code_of(status);
  return result;
}

// Reads every byte in binary mode; a file that cannot be opened throws.
std::string read_file(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    throw std::runtime_error("cannot read " + file.string());
  }
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

// The permission bits only, e.g. 0600 for a file from TempDir::write with that mode.
unsigned file_mode(const fs::path& file) {
  return static_cast<unsigned>(fs::status(file).permissions());
}

// `relative` is taken below PLOVRIN_TEST_DATA.
std::string read_test_data(const std::string& relative) {
  return read_file(fs::path(PLOVRIN_TEST_DATA) / relative);
}

} // namespace plovrin::testing
