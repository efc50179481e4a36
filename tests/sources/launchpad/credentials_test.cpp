/*
 * Checks the INI credentials store. Saving writes section [1] with four keys at mode 0600 inside
 * directories made 0700, and it replaces an existing file without leaving another file behind.
 * Values that would not read back unchanged are refused before anything is written. Loading
 * accepts files written by other clients and treats a missing or blank file as none. Loading
 * refuses directories, devices, oversized files and files without a token, with a Failure that
 * names the path but not the secret. check_can_save is shown to create nothing, and
 * default_credentials_path to prefer an absolute XDG_CONFIG_HOME over HOME.
 */
#include <model/failure.hpp>
#include <sources/launchpad/credentials.hpp>
#include <support/run_binary.hpp>
#include <support/scoped_env.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::sources::launchpad {
namespace {

namespace fs = std::filesystem;
using plovrin::testing::ScopedEnv;
using plovrin::testing::TempDir;

TEST(LaunchpadCredentials, SavedFileIsPrivateAndReadsBack) {
  TempDir home;
  const fs::path path = home.path() / "new" / "deeper" / "lp.ini";
  const AccessToken access{"plovrin", "ATOK", "SEC&RET=1"};

  save_credentials(path, access);

  // Both directories created on the way to the file are private too, not only the file itself.
  EXPECT_EQ(plovrin::testing::file_mode(path), 0600u);
  EXPECT_EQ(plovrin::testing::file_mode(path.parent_path()), 0700u);
  EXPECT_EQ(plovrin::testing::file_mode(path.parent_path().parent_path()), 0700u);
  // Each value runs to the end of its line after " = ", so & and = in the secret need no escaping,
  // and an empty consumer_secret is written as an empty value.
  EXPECT_EQ(plovrin::testing::read_file(path),
            "[1]\nconsumer_key = plovrin\nconsumer_secret = \naccess_token = ATOK\n"
            "access_secret = SEC&RET=1\n");
  const auto loaded = load_credentials(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->consumer_key, "plovrin");
  EXPECT_EQ(loaded->token, "ATOK");
  EXPECT_EQ(loaded->secret, "SEC&RET=1");
}

TEST(LaunchpadCredentials, EveryAcceptedValueReadsBackAndNoOtherIsWritten) {
  TempDir home;
  const fs::path path = home.path() / "lp.ini";
  // The accepted values cover every printable ASCII punctuation sign between them, including
  // INI-looking ones such as =, ;, # and [1], as well as inner spaces.
  for (const std::string value :
       {"=;#[1]", "~!\"$%&'()*+,-./:<>?@\\]^_`{|}", "a=b", "System-wide: Debian (host)"}) {
    SCOPED_TRACE(value);
    save_credentials(path, AccessToken{value, value, value});
    const auto loaded = load_credentials(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->consumer_key, value);
    EXPECT_EQ(loaded->token, value);
    EXPECT_EQ(loaded->secret, value);
  }
  save_credentials(path, AccessToken{"plovrin", "KEPT", ""});
  // Refused values: a newline that would inject a second key, leading or trailing spaces, tab, CR,
  // escape, DEL, non-ASCII bytes and an embedded NUL. Each must be refused in all three fields,
  // and the file holding KEPT must survive every refusal.
  for (const std::string& value : std::vector<std::string>{"AS7line\naccess_token = FORGED",
                                                           "trail ",
                                                           " lead",
                                                           "tab\t",
                                                           "cr\r",
                                                           "esc\x1b[2J",
                                                           "del\x7f",
                                                           "caf\xc3\xa9",
                                                           std::string("nul\0", 4)}) {
    SCOPED_TRACE(value);
    EXPECT_THROW(save_credentials(path, AccessToken{"plovrin", "T", value}), Failure);
    EXPECT_THROW(save_credentials(path, AccessToken{"plovrin", value, "S"}), Failure);
    EXPECT_THROW(save_credentials(path, AccessToken{value, "T", "S"}), Failure);
    EXPECT_EQ(load_credentials(path)->token, "KEPT");
  }
}

// The reader refuses a file without a token, so the writer never makes one.
TEST(LaunchpadCredentials, AnAccessWithoutTokenIsNotWritten) {
  TempDir home;
  const fs::path path = home.path() / "lp.ini";
  EXPECT_THROW(save_credentials(path, AccessToken{"plovrin", "", ""}), Failure);
  EXPECT_THROW(save_credentials(path, AccessToken{"plovrin", "", "S"}), Failure);
  // The check runs before the file is created, so nothing is left on disk.
  EXPECT_FALSE(fs::exists(path));
}

TEST(LaunchpadCredentials, ReplacingAnOpenFileLeavesItPrivateAndNothingBehind) {
  TempDir home;
  // The old file starts at 0644, so the test can see the mode tightened when the file is replaced.
  const fs::path path = home.write("lp.ini", "old content", 0644);

  save_credentials(path, AccessToken{"plovrin", "NEW", "S"});

  EXPECT_EQ(plovrin::testing::file_mode(path), 0600u);
  EXPECT_EQ(load_credentials(path)->token, "NEW");
  // Exactly one entry is left in the directory, so no temporary file outlives the replacement.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator{}), 1);
}

TEST(LaunchpadCredentials, ReadsTheFileThatOtherClientsWrite) {
  TempDir home;
  // Only section [1] is read: the other section's access_token is ignored, and the empty
  // consumer_secret is accepted.
  const fs::path path =
      home.write("lp.ini",
                 "[other]\naccess_token = WRONG\n\n"
                 "[1]\nconsumer_key = System-wide: Debian (host)\n"
                 "consumer_secret = \naccess_token = ATOK\naccess_secret = ASEC\n");
  const auto loaded = load_credentials(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->consumer_key, "System-wide: Debian (host)");
  EXPECT_EQ(loaded->token, "ATOK");
  EXPECT_EQ(loaded->secret, "ASEC");
}

TEST(LaunchpadCredentials, MissingOrEmptyFileHoldsNoneAndBrokenOneFails) {
  TempDir home;
  EXPECT_FALSE(load_credentials(home.path() / "absent.ini"));
  EXPECT_FALSE(load_credentials(home.write("empty.ini", " \n")));

  // A file with a secret but no token must fail with a message that names the path and never
  // repeats the secret.
  const fs::path broken = home.write("broken.ini", "[1]\naccess_secret = TOPSECRET\n");
  try {
    load_credentials(broken);
    FAIL() << "a file without a token was accepted";
  } catch (const Failure& failure) {
    EXPECT_THAT(failure.what(), ::testing::HasSubstr(broken.string()));
    EXPECT_THAT(failure.what(), ::testing::Not(::testing::HasSubstr("TOPSECRET")));
  }
}

TEST(LaunchpadCredentials, APlaceToSaveIsCheckedWithoutMakingAnything) {
  TempDir home;
  const fs::path file = home.write("file", "");
  // A path under a regular file can never be saved, however deep it goes.
  const struct {
    fs::path path;
    bool savable;
  } cases[] = {
      {home.path() / "lp.ini", true},
      {home.path() / "new" / "deeper" / "lp.ini", true},
      {file / "lp.ini", false},
      {file / "deeper" / "lp.ini", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.savable) {
      EXPECT_NO_THROW(check_can_save(c.path));
    } else {
      EXPECT_THROW(check_can_save(c.path), Failure);
    }
  }
  // The savable paths were checked but never made.
  EXPECT_FALSE(fs::exists(home.path() / "new"));
  EXPECT_FALSE(fs::exists(home.path() / "lp.ini"));
}

TEST(LaunchpadCredentials, ADirectoryIsRefusedAsACredentialsFile) {
  TempDir home;
  EXPECT_THROW(load_credentials(home.path()), Failure);
}

TEST(LaunchpadCredentials, DeviceOrOversizedFileIsRefusedUnread) {
  TempDir home;
  // The file is just over 1 MiB: the "[1]" header plus 1024 × 1024 '#' characters.
  const fs::path large = home.write("large.ini", "[1]\n" + std::string(1024 * 1024, '#'));
  const struct {
    fs::path path;
    std::string message;
  } cases[] = {
      {"/dev/zero", "/dev/zero: not a regular file"},
      {large, large.string() + ": larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    try {
      load_credentials(c.path);
      FAIL() << c.path << " was read";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), c.message);
    }
  }
}

TEST(LaunchpadCredentials, DefaultStoreFollowsXdgThenHome) {
  TempDir home;
  ScopedEnv fake_home({{"HOME", home.path().string()}});
  {
    ScopedEnv xdg({{"XDG_CONFIG_HOME", (home.path() / "xdg").string()}});
    EXPECT_EQ(default_credentials_path("https://api.launchpad.net/"),
              home.path() / "xdg" / "plovrin" / "launchpad-https-api.launchpad.net.ini");
    EXPECT_EQ(default_credentials_path("http://127.0.0.1:8080/"),
              home.path() / "xdg" / "plovrin" / "launchpad-http-127.0.0.1_8080.ini");
  }
  // An unset XDG_CONFIG_HOME and a relative one both fall back to $HOME/.config.
  for (const std::optional<std::string>& xdg :
       {std::optional<std::string>{}, std::optional<std::string>{"relative/dir"}}) {
    ScopedEnv unusable({{"XDG_CONFIG_HOME", xdg}});
    EXPECT_EQ(default_credentials_path("https://api.staging.launchpad.net/"),
              home.path() / ".config" / "plovrin" /
                  "launchpad-https-api.staging.launchpad.net.ini");
  }
}

} // namespace
} // namespace plovrin::sources::launchpad
