#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::testing {
namespace {

// Which token reaches which server, through the program as it is run. The
// loopback mock stands for a server that is not github.com nor gitlab.com;
// every variable holds a canary naming it, and a fake `gh` hands out a canary
// for github.com alone, so any canary the mock receives tells where it came
// from.
struct Route {
  std::string what;
  std::string service; // "github" or "gitlab"
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::optional<std::string> received; // the one canary the mock may see
};

// `@` in a value stands for the mock's "HOST:PORT".
std::map<std::string, std::string> with_mock(std::map<std::string, std::string> env,
                                             const MockServer& server) {
  const std::string mock = "127.0.0.1:" + std::to_string(server.port());
  for (auto& [name, value] : env) {
    if (const auto at = value.find('@'); at != std::string::npos) {
      value.replace(at, 1, mock);
    }
  }
  return env;
}

std::map<std::string, std::string> canaries(const std::vector<std::string>& names) {
  std::map<std::string, std::string> env;
  for (const std::string& name : names) {
    env[name] = "canary-" + name;
  }
  return env;
}

std::map<std::string, std::string> plus(std::map<std::string, std::string> env,
                                        const std::map<std::string, std::string>& more) {
  for (const auto& [name, value] : more) {
    env[name] = value;
  }
  return env;
}

const std::vector<std::string> ALL_VARIABLES = {
    "GH_TOKEN", "GITHUB_TOKEN", "GITLAB_TOKEN", "SALSA_TOKEN"};

TEST(TokenRouting, EachTokenReachesOnlyTheServerItBelongsTo) {
  const auto all = canaries(ALL_VARIABLES);
  const std::vector<Route> routes = {
      {"github.com's variables and gh's github.com token", "github", {}, all, std::nullopt},
      {"GH_ENTERPRISE_TOKEN is for any other server",
       "github",
       {},
       plus(all, canaries({"GH_ENTERPRISE_TOKEN", "GITHUB_ENTERPRISE_TOKEN"})),
       "canary-GH_ENTERPRISE_TOKEN"},
      {"GITHUB_ENTERPRISE_TOKEN after it",
       "github",
       {},
       plus(all, canaries({"GITHUB_ENTERPRISE_TOKEN"})),
       "canary-GITHUB_ENTERPRISE_TOKEN"},
      {"--token goes where it is pointed",
       "github",
       {"--token", "canary-option"},
       all,
       "canary-option"},
      {"GITLAB_TOKEN without GITLAB_HOST is gitlab.com's", "gitlab", {}, all, std::nullopt},
      {"GITLAB_TOKEN with GITLAB_HOST elsewhere",
       "gitlab",
       {},
       plus(all, {{"GITLAB_HOST", "gitlab.example.org"}}),
       std::nullopt},
      {"GITLAB_HOST naming the loopback interface otherwise",
       "gitlab",
       {},
       plus(all, {{"GITLAB_HOST", "localhost"}}),
       std::nullopt},
      {"GITLAB_TOKEN with GITLAB_HOST naming the mock",
       "gitlab",
       {},
       plus(all, {{"GITLAB_HOST", "http://@/"}}),
       "canary-GITLAB_TOKEN"},
      {"the variable named after the mock's host",
       "gitlab",
       {},
       plus(all, canaries({"127_TOKEN"})),
       "canary-127_TOKEN"},
      {"--token-env goes where it is pointed",
       "gitlab",
       {"--token-env", "SALSA_TOKEN"},
       all,
       "canary-SALSA_TOKEN"},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.what);
    MockServer server;
    server.on("GET", "/api/v4/users", Reply{200, R"([{"id":7,"username":"alice"}])"});
    TempDir bin;
    bin.write("gh",
              "#!/bin/sh\n"
              "[ \"$3\" = --hostname ] && [ \"$4\" = github.com ] || exit 1\n"
              "printf 'canary-gh\\n'\n",
              0755);
    std::vector<std::string> args = {
        route.service, "alice", "--since", "2024-03-03", "--until", "2024-03-11"};
    args.push_back(route.service == "github" ? "--api-url" : "--url");
    args.push_back(server.url());
    args.insert(args.end(), route.args.begin(), route.args.end());
    auto env = with_mock(route.env, server);
    env["PATH"] = bin.path().string();

    const RunResult run = run_plovrin(args, env);

    EXPECT_EQ(run.exit_code, 0) << run.err;
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    for (const RecordedRequest& request : requests) {
      SCOPED_TRACE(request.target);
      EXPECT_EQ(request.target.find("canary"), std::string::npos);
      std::size_t carrying_canaries = 0;
      for (const auto& header : request.headers) {
        carrying_canaries += header.second.find("canary") != std::string::npos ? 1 : 0;
      }
      EXPECT_EQ(carrying_canaries, route.received ? 1u : 0u);
      const auto sent =
          request.header(route.service == "github" ? "Authorization" : "PRIVATE-TOKEN");
      const std::optional<std::string> expected =
          !route.received             ? std::nullopt
          : route.service == "github" ? std::optional<std::string>("Bearer " + *route.received)
                                      : route.received;
      EXPECT_EQ(sent, expected);
    }
    EXPECT_EQ(run.out.find("canary"), std::string::npos);
    EXPECT_EQ(run.err.find("canary"), std::string::npos);
  }
}

} // namespace
} // namespace plovrin::testing
