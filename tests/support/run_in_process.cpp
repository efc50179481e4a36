/*
 * Builds an argv with the program name first, lets `adjust` change the run context, then calls
 * cli::run with string streams and returns its status with the text of both streams.
 */
#include <support/run_in_process.hpp>

#include <sstream>

namespace plovrin::testing {

InProcessRun run_in_process(std::vector<std::string> args,
                            const std::function<void(cli::RunContext&)>& adjust) {
  args.insert(args.begin(), "plovrin");
  std::vector<const char*> argv;
  argv.reserve(args.size());
  for (const std::string& arg : args) {
    argv.push_back(arg.c_str());
  }
  std::ostringstream out;
  std::ostringstream err;
  cli::RunContext context{out, err};
  if (adjust) {
    adjust(context);
  }
  const int status = cli::run(static_cast<int>(argv.size()), argv.data(), context);
  return InProcessRun{status, out.str(), err.str()};
}

} // namespace plovrin::testing
