/*
 * Forks and, in the child, sends output to the log, optionally changes to another user, asks for a
 * death signal and executes the program; the parent gets the child's pid.
 */
#include <support/server_process.hpp>

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <stdexcept>

namespace plovrin::testing {

pid_t spawn_server(const std::vector<std::string>& args,
                   const std::optional<ServerUser>& user,
                   const std::filesystem::path& log,
                   int death_signal) {
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  const std::string log_path = log.string();
  const pid_t pid = ::fork();
  if (pid < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    const int out = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    // Supplementary groups and the group are set first, since after setuid the process may no
    // longer change them; exit status 126 marks a failed change.
    if (user &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0)) {
      ::_exit(126);
    }
    // After the change of user, which clears it.
    ::prctl(PR_SET_PDEATHSIG, death_signal);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

} // namespace plovrin::testing
