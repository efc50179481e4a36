/*
 * Checks that `plovrin github` ends with exit code 1 and one error line naming the cause when its
 * report cannot be written to standard output, and with 0 and no error text when it can.
 */
#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

TEST(ReportOutput, AReportThatCannotBeWrittenEndsWithExitOne) {
  // Every query of the mock fails, which still makes a report (of warnings).
  MockServer server;
  const std::vector<std::string> args{"github", "alice", "--api-url", server.url(), "--token", "t"};
  const struct {
    const char* redirection;
    const char* err;
  } cases[] = {
      {">/dev/full", "error: cannot write the report: No space left on device\n"},
      {">&-", "error: cannot write the report: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.redirection);
    // The redirection applies to standard output: /dev/full fails writes for lack of space, and
    // `>&-` closes the descriptor.
    const RunResult result = run_plovrin_redirected(c.redirection, args);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, c.err);
  }
  const RunResult written = run_plovrin_redirected(">/dev/null", args);
  EXPECT_EQ(written.exit_code, 0);
  EXPECT_EQ(written.err, "");
}

} // namespace
} // namespace plovrin::testing
