#include <cli/write_report.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace plovrin::cli {
namespace {

TEST(WriteReport, WrittenTextEndsWithALineBreak) {
  std::ostringstream out;
  EXPECT_EQ(write_report(out, "Activity report"), std::nullopt);
  EXPECT_EQ(out.str(), "Activity report\n");
}

TEST(WriteReport, AFullDeviceGivesTheSystemsReason) {
  std::ofstream full("/dev/full");
  ASSERT_TRUE(full.is_open());
  EXPECT_EQ(write_report(full, "Activity report"), "No space left on device");
}

TEST(WriteReport, AStreamThatFailedWithoutASystemReasonSaysSo) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(write_report(out, "Activity report"), "the output stream failed");
}

TEST(WriteReport, AReaderThatWentAwayIsNoFailure) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  // As a parent that ignores SIGPIPE leaves it for the program: the write then fails with EPIPE.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  {
    std::ofstream pipe("/proc/self/fd/" + std::to_string(fds[1]));
    ASSERT_TRUE(pipe.is_open());
    EXPECT_EQ(write_report(pipe, "Activity report"), std::nullopt);
    EXPECT_FALSE(pipe.good());
  }
  std::signal(SIGPIPE, previous);
  ::close(fds[1]);
}

} // namespace
} // namespace plovrin::cli
