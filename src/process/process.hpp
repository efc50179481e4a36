#pragma once

#include <model/failure.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::process {

struct ProcessResult {
  int exit_status = 0;   // the signal number when `signaled` is true
  bool signaled = false; // ended by a signal
  std::string out;
  std::string err;
};

// No program of that name on the executable search path.
class ProgramNotFound : public Failure {
public:
  explicit ProgramNotFound(const std::string& message) : Failure("ProgramNotFound", message) {}
};

// The program was still running when the time-out expired; it has been killed.
class ProcessTimeout : public Failure {
public:
  explicit ProcessTimeout(const std::string& message) : Failure("ProcessTimeout", message) {}
};

// Any other failure to start or read the program.
class ProcessError : public Failure {
public:
  explicit ProcessError(const std::string& message) : Failure("ProcessError", message) {}
};

struct ProcessOptions {
  std::chrono::milliseconds timeout{5'000};
  // The whole environment of the child; nothing means the caller's own.
  std::optional<std::map<std::string, std::string>> environment;
};

// Runs `program` (looked up on PATH, no shell) with `args`, capturing standard
// output and standard error; standard input is empty.
ProcessResult run_process(const std::string& program,
                          const std::vector<std::string>& args,
                          const ProcessOptions& options = {});

// Sends SIGTERM to the process group of every program run_process started
// that is still running, and makes run_process refuse to start another: for
// a run that is being stopped.
void end_running_programs();

} // namespace plovrin::process
