// Runs a command and writes what that one process cost to a file: its exit
// status, user and system CPU seconds and peak resident KiB, from wait4() on
// its pid. It exists because a process forked from a large parent (the
// Python driver) inherits the parent's resident size as its starting peak,
// which survives exec; forked from this small program the floor is tiny.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

double seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measured_run FIGURES-FILE COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 127;
  }
  if (child == 0) {
    execv(argv[2], argv + 2);
    std::perror(argv[2]);
    std::_Exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("wait4");
    return 127;
  }
  const int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* figures = std::fopen(argv[1], "w");
  if (figures == nullptr) {
    std::perror(argv[1]);
    return 127;
  }
  std::fprintf(figures,
               "%d %.6f %.6f %ld\n",
               exit_status,
               seconds(usage.ru_utime),
               seconds(usage.ru_stime),
               usage.ru_maxrss);
  std::fclose(figures);
  return exit_status;
}
