#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plovrin::testing {

struct RunResult {
  int exit_code = -1; // minus the signal number when a signal ended it
  std::string out;
  std::string err;
};

// A fresh directory below the system's temporary directory, removed with the object.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `content` to `name` below the directory (with `mode`) and returns its path.
  std::filesystem::path
  write(const std::string& name, const std::string& content, int mode = 0644) const;

private:
  std::filesystem::path path_;
};

// Runs the built plovrin binary with `args`. The child sees a minimal
// environment: PATH set to an empty directory (so no `gh` is found), HOME and
// XDG_CONFIG_HOME in a fresh temporary directory, LANG=C.UTF-8; `env` adds to
// or replaces these. It is killed after 60 seconds.
RunResult run_plovrin(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {});

// As run_plovrin, with the binary's standard output sent where the shell
// redirection `redirection` says: ">/dev/full", or ">&-" to close it.
struct TerminalShape {
  unsigned short columns = 80;
  unsigned short rows = 24;
};

// As run_plovrin, with standard input and standard error on a terminal of
// their own (a pseudo-terminal of `shape` that passes output through
// unchanged, TERM=xterm unless `env` says otherwise), as when a person runs
// it; standard output stays a pipe. What the terminal showed is in `err`;
// `on_screen` is shown the process and all of it each time more comes.
RunResult
run_plovrin_on_terminal(const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env = {},
                        TerminalShape shape = {},
                        const std::function<void(pid_t, const std::string&)>& on_screen = {});

RunResult run_plovrin_redirected(const std::string& redirection,
                                 const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& env = {});

// plovrin started in the environment that run_plovrin describes, with no
// terminal, running while the test does what it must (sends it a signal,
// say); killed if still running when this object goes.
class BackgroundRun {
public:
  explicit BackgroundRun(const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {});
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for its end (killing it after 60 seconds) and gives what it wrote.
  RunResult wait();

private:
  TempDir home_;
  TempDir output_;
  pid_t pid_ = -1;
  bool collected_ = false;
};

// The content of a file; raises std::runtime_error when it cannot be read.
std::string read_file(const std::filesystem::path& file);

// The permission bits of a file (0600, say); 0xFFFF when it does not exist.
unsigned file_mode(const std::filesystem::path& file);

// The content of tests/data/<relative>.
std::string read_test_data(const std::string& relative);

} // namespace plovrin::testing
