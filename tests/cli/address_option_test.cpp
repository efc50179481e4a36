#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plovrin::testing {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

// Every address option refuses what is not an absolute http(s) address with
// a host, as a usage error, before anything is sent.
TEST(AddressOptions, NonWebAddressesAreUsageErrors) {
  MockServer server;
  const struct {
    std::string command;
    std::string user;
    std::string option;
    std::vector<std::string> others; // a valid address to the mock, where there is one
  } options[] = {
      {"github", "alice", "--api-url", {}},
      {"gitlab", "alice", "--url", {}},
      {"launchpad", "alice", "--service-root", {"--anonymous"}},
      {"bts", "alice@example.org", "--server", {"--soap-url", server.url() + "/soap"}},
      {"bts", "alice@example.org", "--soap-url", {"--server", server.url()}},
  };
  for (const auto& o : options) {
    for (const std::string value : {"host", "ftp://host", "//host", "", "http://", "https:///x"}) {
      SCOPED_TRACE(o.command + " " + o.option + " '" + value + "'");
      std::vector<std::string> args{o.command, o.user, o.option, value};
      args.insert(args.end(), o.others.begin(), o.others.end());
      const RunResult result = run_plovrin(args);
      EXPECT_EQ(result.exit_code, 2);
      EXPECT_EQ(result.out, "");
      EXPECT_THAT(result.err, StartsWith("usage: plovrin " + o.command + " "));
      EXPECT_THAT(result.err,
                  EndsWith("\nplovrin " + o.command + ": error: " + o.option +
                           " must be an http:// or https:// address, not '" + value + "'\n"));
    }
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(AddressOptions, WebAddressesWithUserOrPortAreAccepted) {
  MockServer server;
  server.on(
      "GET", "/api/v4/users", Reply{.body = "[]"}); // unknown person: the address itself was taken
  const std::string with_port = server.url();
  const std::string with_user = "http://someone:secret@127.0.0.1:" + std::to_string(server.port());
  for (const std::string& url : {with_port, with_user}) {
    SCOPED_TRACE(url);
    const RunResult result = run_plovrin({"gitlab", "alice", "--url", url});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_THAT(result.err, StartsWith("error: "));
  }
  EXPECT_EQ(server.requests().size(), 2u);
}

} // namespace
} // namespace plovrin::testing
