/*
 * Runs real programs through run_process and checks captured output, exit status or signal, and
 * the environment option. It also checks the errors for missing, unrunnable, overly verbose and
 * overrunning programs. The shell helper wraps a script in "sh -c" so each case fits on one line.
 * The time-out tests watch the clock and /proc to see that the program and its children end
 * promptly.
 */
#include <process/process.hpp>
#include <support/run_binary.hpp>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace plovrin::process {
namespace {

using namespace std::chrono_literals;

ProcessResult shell(const std::string& script, const ProcessOptions& options = {}) {
  return run_process("sh", {"-c", script}, options);
}

TEST(RunProcess, CapturesOutputErrorAndExitStatus) {
  struct Case {
    std::string script;
    int exit_status;
    std::string out;
    std::string err;
  };
  const std::vector<Case> cases{
      {"echo out; echo err >&2; exit 3", 3, "out\n", "err\n"},
      {"printf 'no line break'", 0, "no line break", ""},
      {"cat; echo done", 0, "done\n", ""}, // standard input is empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const ProcessResult result = shell(c.script);
    EXPECT_FALSE(result.signaled);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(RunProcess, ArgumentsReachTheProgramUnchangedWithoutShell) {
  // printf repeats its "%s|" format for each argument. The blanks, $HOME, * and quotes come back
  // untouched because no shell reads them.
  const ProcessResult result = run_process("printf", {"%s|", "a b", "$HOME", "*", "'q'"});
  EXPECT_EQ(result.out, "a b|$HOME|*|'q'|");
}

TEST(RunProcess, LargeOutputOnBothStreamsIsReadCompletely) {
  // Half a million bytes split over both streams must all arrive, with standard output written
  // both before and after the error output.
  const ProcessResult result =
      shell("head -c 300000 /dev/zero; head -c 200000 /dev/zero >&2; head -c 100000 /dev/zero");
  EXPECT_EQ(result.out.size(), 400000u);
  EXPECT_EQ(result.err.size(), 200000u);
}

TEST(RunProcess, EndlessOutputIsProcessError) {
  // Twenty million bytes of output is expected to raise ProcessError rather than be collected.
  EXPECT_THROW(shell("head -c 20000000 /dev/zero"), ProcessError);
}

TEST(RunProcess, ReportsTheSignalThatEndedTheProgram) {
  // The shell kills itself, so exit_status holds the signal number instead of an exit code.
  const ProcessResult result = shell("kill -TERM $$");
  EXPECT_TRUE(result.signaled);
  EXPECT_EQ(result.exit_status, SIGTERM);
}

TEST(RunProcess, EnvironmentOptionIsTheWholeEnvironment) {
  ProcessOptions options;
  options.environment = std::map<std::string, std::string>{{"FOO", "bar baz"}};
  // With the map as the whole environment, HOME is unset, so the shell prints the fallback word.
  const ProcessResult result = shell("echo \"$FOO|${HOME-unset}\"", options);
  EXPECT_EQ(result.out, "bar baz|unset\n");
}

TEST(RunProcess, MissingProgramIsProgramNotFound) {
  try {
    run_process("plovrin-no-such-program", {});
    FAIL() << "no failure raised";
  } catch (const ProgramNotFound& error) {
    EXPECT_EQ(error.kind(), "ProgramNotFound");
    EXPECT_NE(std::string(error.what()).find("plovrin-no-such-program"), std::string::npos);
  }
}

TEST(RunProcess, FileThatCannotBeRunIsProcessError) {
  const testing::TempDir dir;
  // The file exists with mode 0644, so it is found but cannot be executed; it must be reported as
  // ProcessError, not ProgramNotFound.
  const auto script = dir.write("not-executable", "#!/bin/sh\necho hi\n", 0644);
  try {
    run_process(script.string(), {});
    FAIL() << "no failure raised";
  } catch (const ProgramNotFound&) {
    FAIL() << "reported as not found";
  } catch (const ProcessError& error) {
    EXPECT_EQ(error.kind(), "ProcessError");
  }
}

// Reads the state field of /proc/<pid>/stat, which follows the parenthesised command name. An
// unreadable file means the process no longer exists.
bool process_gone(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  // A zombie no longer runs; it only waits for its parent to collect it.
  return !std::getline(stat, line) || line.find(") Z ") != std::string::npos;
}

TEST(RunProcess, TimeOutKillsTheProgramAndItsChildren) {
  const testing::TempDir dir;
  const auto pid_file = dir.path() / "child.pid";
  ProcessOptions options;
  options.timeout = 300ms;
  const auto start = std::chrono::steady_clock::now();
  try {
    // The shell starts a background sleep, writes its pid to the file and waits. Only killing the
    // child as well lets the shell end before 30 seconds.
    shell("sleep 30 & echo $! > '" + pid_file.string() + "'; wait", options);
    FAIL() << "no failure raised";
  } catch (const ProcessTimeout& error) {
    EXPECT_EQ(error.kind(), "ProcessTimeout");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

  std::string child;
  std::ifstream(pid_file) >> child;
  ASSERT_FALSE(child.empty());
  // Polls every 10 ms for up to 2 s, since the child may take a moment to die after the time-out.
  const auto give_up = std::chrono::steady_clock::now() + 2s;
  while (!process_gone(child) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(process_gone(child));
}

TEST(RunProcess, ClosedOutputDoesNotHideATimeOut) {
  ProcessOptions options;
  options.timeout = 300ms;
  // Closing both outputs ends the pipes at once, so the time-out must still be noticed while the
  // program keeps running.
  EXPECT_THROW(shell("exec >&- 2>&-; sleep 30", options), ProcessTimeout);
}

TEST(RunProcess, EndedProgramIsNotHeldUpByAChildKeepingItsOutputOpen) {
  ProcessOptions options;
  options.timeout = 2s;
  const auto start = std::chrono::steady_clock::now();
  // The background sleep keeps the output pipe open after the shell exits. The result is expected
  // well before the 2 s time-out, so output is not awaited past the shell's exit.
  const ProcessResult result = shell("echo started; sleep 3 & exit 0", options);
  EXPECT_EQ(result.out, "started\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

} // namespace
} // namespace plovrin::process
