#include <support/run_binary.hpp>
#include <support/screen.hpp>
#include <support/silent_server.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace plovrin::testing {
namespace {

using namespace std::chrono_literals;

// The number the file holds once it holds a whole line; nothing before.
std::optional<pid_t> pid_in(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line) || in.eof() || line.empty()) {
    return std::nullopt;
  }
  return static_cast<pid_t>(std::stol(line));
}

// Whether `pid` still runs: neither gone nor a zombie that nobody collected.
bool running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) {
    return false;
  }
  // "PID (NAME) STATE …", where NAME may hold blanks and parentheses.
  const auto name_end = stat.rfind(") ");
  return name_end == std::string::npos || stat.at(name_end + 2) != 'Z';
}

// Waits, within `limit`, until `done` holds; whether it did.
template <class Condition> bool within(std::chrono::milliseconds limit, Condition done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(StopOnSignal, SigintAndSigtermEndTheHelpersAndExitWithTheSignalsStatus) {
  const struct {
    int signal;
    int exit_code;
  } cases[] = {{SIGTERM, 143}, {SIGINT, 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    const TempDir dir;
    const auto pid_file = dir.path() / "helper.pid";
    // The token command says who it is and then waits, as a password
    // manager waiting for its passphrase does.
    const auto config = dir.write(
        "config.toml",
        "[[account]]\ntype = \"github\"\nuser = \"alice\"\napi-url = \"http://127.0.0.1:9/\"\n"
        "token-command = [\"/bin/sh\", \"-c\", \"echo $$ > '" +
            pid_file.string() + "'; exec /bin/sleep 30\"]\n");
    BackgroundRun run({"report", "--config", config.string()});
    std::optional<pid_t> helper;
    ASSERT_TRUE(within(20s, [&] { return (helper = pid_in(pid_file)).has_value(); }));
    ASSERT_TRUE(running(*helper));

    ASSERT_EQ(::kill(run.pid(), c.signal), 0);
    const RunResult result = run.wait();
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(within(10s, [&] { return !running(*helper); }));
  }
}

TEST(StopOnSignal, ProgressLinesAreErasedFromTheTerminal) {
  const SilentServer silent;
  const TempDir dir;
  const auto config = dir.write("config.toml",
                                "[[account]]\ntype = \"github\"\nuser = \"alice\"\napi-url = \"" +
                                    silent.url() + "/\"\n");
  bool sent = false;
  const RunResult result = run_plovrin_on_terminal(
      {"report", "--config", config.string()}, {}, {}, [&](pid_t pid, const std::string& shown) {
        // Once the lines are drawn, as a person pressing Ctrl-C sees them.
        if (!sent && shown.find("requests…") != std::string::npos) {
          sent = ::kill(pid, SIGINT) == 0;
        }
      });
  ASSERT_TRUE(sent) << result.err;
  EXPECT_EQ(result.exit_code, 130);
  Screen screen(80, 24);
  screen.feed(result.err);
  EXPECT_THAT(screen.shown(), ::testing::IsEmpty()) << result.err;
}

} // namespace
} // namespace plovrin::testing
