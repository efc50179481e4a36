/*
 * Starts the built binary with a fixed small environment, standard input from /dev/null, standard
 * output to a file in a temporary home, and standard error on the child side of a fresh
 * pseudo-terminal. The parent reads the terminal side until a read fails, waits for the child,
 * then reads the output file into `out`. The temporary home, with its file, goes when the function
 * returns.
 */
#include <support/run_on_terminal.hpp>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace plovrin::testing {

RunResult run_plovrin_on_terminal(const std::vector<std::string>& args) {
  const TempDir home;
  const auto empty_bin = home.path() / "empty-bin";
  std::filesystem::create_directories(empty_bin);
  const auto out_file = home.path() / "out";
  const std::vector<std::string> environment{
      "PATH=" + empty_bin.string(), "HOME=" + home.path().string(), "LANG=C.UTF-8", "TERM=xterm"};
  std::vector<std::string> words{PLOVRIN_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> env_words = environment;
  std::vector<char*> envp;
  for (auto& word : env_words) {
    envp.push_back(word.data());
  }
  envp.push_back(nullptr);

  int terminal = -1;
  int child_side = -1;
  // `terminal` is the side this process reads; `child_side` becomes the child's standard error.
  if (openpty(&terminal, &child_side, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  const int out_fd = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int null_fd = ::open("/dev/null", O_RDONLY);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(null_fd, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(child_side, STDERR_FILENO);
    ::close(terminal);
    execve(argv[0], argv.data(), envp.data());
    // Exit status 127 reports that execve itself failed.
    _exit(127);
  }
  ::close(child_side);
  ::close(out_fd);
  ::close(null_fd);
  RunResult result;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(terminal, buffer, sizeof buffer);
    if (count > 0) {
      result.err.append(buffer, static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      break; // EIO once the child has closed its side
    }
  }
  ::close(terminal);
  int status = 0;
  // Waiting comes after the read loop, which ends only once every copy of the child side is
  // closed.
  waitpid(pid, &status, 0);
  // A death by signal is reported as minus its number, so SIGKILL gives -9.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  result.out = read_file(out_file);
  return result;
}

} // namespace plovrin::testing
