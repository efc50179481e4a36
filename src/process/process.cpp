#include <process/process.hpp>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace plovrin::process {

namespace {

using Clock = std::chrono::steady_clock;

// More output than this from a helper program is a sign that something is wrong.
constexpr std::size_t MAX_OUTPUT = std::size_t{16} * 1024 * 1024;

class Fd {
public:
  Fd() = default;
  ~Fd() { close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&&) = delete;
  Fd& operator=(Fd&&) = delete;

  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void reset(int fd) {
    close();
    fd_ = fd;
  }
  void close() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

std::string quoted_name(const std::string& program) { return "'" + program + "'"; }

// The helper programs started and not yet collected, by process group, so
// that a run being stopped can end them: in groups of their own, they do not
// hear the terminal's Ctrl-C. Starting and collecting happen under the lock,
// so that no program is missed and no group is signalled once its id may have
// been reused.
struct RunningPrograms {
  std::mutex mutex;
  std::set<pid_t> groups;
  bool ending = false;
};

RunningPrograms& running_programs() {
  static RunningPrograms programs;
  return programs;
}

void make_pipe(Pipe& pipe) {
  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
    throw ProcessError(std::string("could not create a pipe: ") + std::strerror(errno));
  }
  pipe.read.reset(fds[0]);
  pipe.write.reset(fds[1]);
}

// Owns the posix_spawn structures for the duration of one start.
class SpawnSetup {
public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  SpawnSetup(SpawnSetup&&) = delete;
  SpawnSetup& operator=(SpawnSetup&&) = delete;

  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

std::vector<std::string> environment_lines(const ProcessOptions& options) {
  std::vector<std::string> lines;
  if (options.environment) {
    lines.reserve(options.environment->size());
    for (const auto& [name, value] : *options.environment) {
      lines.push_back(name + "=" + value);
    }
  }
  return lines;
}

pid_t spawn(const std::string& program,
            const std::vector<std::string>& args,
            const ProcessOptions& options,
            const Pipe& out,
            const Pipe& err) {
  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions_, out.write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&setup.actions_, err.write.get(), STDERR_FILENO);

  // Its own process group, so that a time-out kill reaches its children too;
  // default signal handling and an empty mask whatever this process uses.
  sigset_t no_signals;
  sigemptyset(&no_signals);
  sigset_t default_signals;
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  sigaddset(&default_signals, SIGINT);
  sigaddset(&default_signals, SIGTERM);
  sigaddset(&default_signals, SIGCHLD);
  posix_spawnattr_setpgroup(&setup.attributes_, 0);
  posix_spawnattr_setsigmask(&setup.attributes_, &no_signals);
  posix_spawnattr_setsigdefault(&setup.attributes_, &default_signals);
  posix_spawnattr_setflags(&setup.attributes_,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  std::vector<std::string> lines = environment_lines(options);
  std::vector<char*> envp;
  envp.reserve(lines.size() + 1);
  for (auto& line : lines) {
    envp.push_back(line.data());
  }
  envp.push_back(nullptr);

  pid_t pid = -1;
  const int result = posix_spawnp(&pid,
                                  program.c_str(),
                                  &setup.actions_,
                                  &setup.attributes_,
                                  argv.data(),
                                  options.environment ? envp.data() : environ);
  if (result == ENOENT) {
    throw ProgramNotFound("program " + quoted_name(program) + " not found");
  }
  if (result != 0) {
    throw ProcessError("could not start " + quoted_name(program) + ": " + std::strerror(result));
  }
  return pid;
}

// A started child: killed with its process group and collected unless it
// has ended and been collected, so that no failure leaves it behind.
class Child {
public:
  Child(pid_t pid, const std::string& program) : pid_(pid), program_(program) {}
  ~Child() {
    if (!collected_) {
      RunningPrograms& running = running_programs();
      const std::lock_guard lock(running.mutex);
      ::kill(-pid_, SIGKILL);
      ::kill(pid_, SIGKILL);
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      running.groups.erase(pid_);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&&) = delete;
  Child& operator=(Child&&) = delete;

  // The wait status once the child has ended; nothing while it runs.
  std::optional<int> try_collect() {
    RunningPrograms& running = running_programs();
    const std::lock_guard lock(running.mutex);
    while (true) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        collected_ = true;
        running.groups.erase(pid_);
        return status;
      }
      if (done == 0) {
        return std::nullopt;
      }
      if (errno != EINTR) {
        collected_ = true;
        running.groups.erase(pid_);
        throw ProcessError("could not wait for " + quoted_name(program_) + ": " +
                           std::strerror(errno));
      }
    }
  }

private:
  pid_t pid_;
  const std::string& program_;
  bool collected_ = false;
};

enum class ReadState { Data, Empty, Closed };

// Reads what is available on `fd` (non-blocking) into `sink`.
ReadState read_some(Fd& fd, std::string& sink) {
  std::array<char, 65536> buffer{};
  const ssize_t count = ::read(fd.get(), buffer.data(), buffer.size());
  if (count > 0) {
    sink.append(buffer.data(), static_cast<std::size_t>(count));
    return ReadState::Data;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
    return ReadState::Empty;
  }
  fd.close();
  return ReadState::Closed;
}

// Takes what is left in the pipe once the child has ended; a grandchild that
// keeps the pipe open is not waited for.
void read_rest(Fd& fd, std::string& sink) {
  while (fd.open() && sink.size() <= MAX_OUTPUT && read_some(fd, sink) == ReadState::Data) {
  }
}

} // namespace

ProcessResult run_process(const std::string& program,
                          const std::vector<std::string>& args,
                          const ProcessOptions& options) {
  Pipe out;
  Pipe err;
  make_pipe(out);
  make_pipe(err);
  const auto deadline = Clock::now() + options.timeout;
  pid_t pid = -1;
  {
    RunningPrograms& running = running_programs();
    const std::lock_guard lock(running.mutex);
    if (running.ending) {
      throw ProcessError("not starting " + quoted_name(program) + ": the run is stopping");
    }
    pid = spawn(program, args, options, out, err);
    running.groups.insert(pid);
  }
  Child child(pid, program);
  out.write.close();
  err.write.close();

  ::fcntl(out.read.get(), F_SETFL, O_NONBLOCK);
  ::fcntl(err.read.get(), F_SETFL, O_NONBLOCK);

  ProcessResult result;
  std::optional<int> status;
  while (!status) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      // Leaving kills the child and its group.
      throw ProcessTimeout(quoted_name(program) + " did not finish within " +
                           std::to_string(options.timeout.count()) + " ms");
    }
    // Short waits, so that an ended child is noticed even while a pipe stays
    // open, and shorter ones once both are closed and only its end is awaited.
    const long long step = (out.read.open() || err.read.open()) ? 50 : 2;
    std::array<pollfd, 2> fds{{{out.read.get(), POLLIN, 0}, {err.read.get(), POLLIN, 0}}};
    const int ready =
        ::poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(left, step)));
    if (ready < 0 && errno != EINTR) {
      throw ProcessError("could not read from " + quoted_name(program) + ": " +
                         std::strerror(errno));
    }
    if (ready > 0 && fds[0].revents != 0) {
      read_some(out.read, result.out);
    }
    if (ready > 0 && fds[1].revents != 0) {
      read_some(err.read, result.err);
    }
    if (result.out.size() > MAX_OUTPUT || result.err.size() > MAX_OUTPUT) {
      throw ProcessError(quoted_name(program) + " wrote more output than expected");
    }
    status = child.try_collect();
  }
  read_rest(out.read, result.out);
  read_rest(err.read, result.err);

  if (WIFSIGNALED(*status)) {
    result.signaled = true;
    result.exit_status = WTERMSIG(*status);
  } else {
    result.exit_status = WEXITSTATUS(*status);
  }
  return result;
}

void end_running_programs() {
  RunningPrograms& running = running_programs();
  const std::lock_guard lock(running.mutex);
  running.ending = true;
  for (const pid_t group : running.groups) {
    ::kill(-group, SIGTERM);
  }
}

} // namespace plovrin::process
