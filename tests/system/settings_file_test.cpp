/*
 * Tests read_settings_file: regular files up to MAX_SETTINGS_FILE come back whole, while devices,
 * pipes and too-large files raise UnfitFile with a message, and directories and missing files
 * raise UnreadableFile with an errno value.
 */
#include <support/run_binary.hpp>
#include <system/settings_file.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

namespace plovrin::system {
namespace {

using plovrin::testing::TempDir;

TEST(SettingsFile, RegularFilesUpToTheLimitAreReadWhole) {
  const TempDir dir;
  // Empty, small and exactly-at-the-limit files.
  for (const std::size_t size : {std::size_t{0}, std::size_t{5}, MAX_SETTINGS_FILE}) {
    const std::string content(size, 'x');
    EXPECT_EQ(read_settings_file(dir.write("f" + std::to_string(size), content)), content);
  }
}

TEST(SettingsFile, DevicesPipesDirectoriesAndLargeFilesAreRefusedWithTheirReason) {
  const TempDir dir;
  // Nothing ever writes to it: opening it must not wait for a writer.
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // One byte over the limit.
  const auto large = dir.write("large", std::string(MAX_SETTINGS_FILE + 1, 'x'));
  // An error of 0 selects an UnfitFile case with its message; a non-zero error selects an
  // UnreadableFile case with that errno.
  const struct {
    std::filesystem::path file;
    std::string message; // UnfitFile's
    int error;           // UnreadableFile's
  } cases[] = {
      {"/dev/zero", "/dev/zero: not a regular file", 0},
      {"/dev/urandom", "/dev/urandom: not a regular file", 0},
      {fifo, fifo.string() + ": not a regular file", 0},
      {large, large.string() + ": larger than 1 MiB", 0},
      {dir.path(), "", EISDIR},
      {dir.path() / "absent", "", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::optional<std::string> message;
    std::optional<int> error;
    // Any other exception escapes and fails the test.
    try {
      read_settings_file(c.file);
    } catch (const UnfitFile& failure) {
      message = failure.what();
    } catch (const UnreadableFile& failure) {
      error = failure.error();
    }
    // Checks both sides, so the wrong exception type, or none, fails the case.
    if (c.error == 0) {
      EXPECT_EQ(message, c.message);
      EXPECT_FALSE(error);
    } else {
      EXPECT_EQ(error, c.error);
      EXPECT_FALSE(message);
    }
  }
}

} // namespace
} // namespace plovrin::system
