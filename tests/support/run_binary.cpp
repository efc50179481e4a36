#include <process/process.hpp>
#include <support/run_binary.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace plovrin::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "plovrin-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error(std::string("cannot create a temporary directory: ") +
                             std::strerror(errno));
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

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

// Runs `program` in the environment that run_plovrin describes.
RunResult run_in_test_environment(const std::string& program,
                                  const std::vector<std::string>& args,
                                  const std::map<std::string, std::string>& env) {
  const TempDir home;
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
  for (const auto& [name, value] : env) {
    environment[name] = value;
  }

  process::ProcessOptions options;
  options.timeout = std::chrono::seconds(60);
  options.environment = environment;
  const process::ProcessResult run = process::run_process(program, args, options);

  RunResult result;
  result.exit_code = run.signaled ? -run.exit_status : run.exit_status;
  result.out = run.out;
  result.err = run.err;
  return result;
}

} // namespace

RunResult run_plovrin(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env) {
  return run_in_test_environment(PLOVRIN_BINARY, args, env);
}

RunResult run_plovrin_redirected(const std::string& redirection,
                                 const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& env) {
  std::vector<std::string> shell_args{"-c", "exec \"$0\" \"$@\" " + redirection, PLOVRIN_BINARY};
  shell_args.insert(shell_args.end(), args.begin(), args.end());
  return run_in_test_environment("/bin/sh", shell_args, env);
}

std::string read_file(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    throw std::runtime_error("cannot read " + file.string());
  }
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

unsigned file_mode(const fs::path& file) {
  return static_cast<unsigned>(fs::status(file).permissions());
}

std::string read_test_data(const std::string& relative) {
  return read_file(fs::path(PLOVRIN_TEST_DATA) / relative);
}

} // namespace plovrin::testing
