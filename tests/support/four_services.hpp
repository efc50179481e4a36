#pragma once

#include <sources/debian_bts/mock.hpp>
#include <sources/github/mock.hpp>
#include <sources/launchpad/mock.hpp>
#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace plovrin::testing {

inline const std::vector<std::string> WINDOW{"--since", "2024-03-03", "--until", "2024-03-11"};

// A sub-command's text or Markdown as `plovrin report` prints it for an
// account called `name` of `service`: the header names the account first.
inline std::string
as_named_account(const std::string& out, const std::string& service, const std::string& name) {
  for (const std::string header : {"Activity report — ", "## "}) {
    if (out.starts_with(header + service + " ")) {
      return header + name + " (" + service + ")" + out.substr(header.size() + service.size());
    }
  }
  ADD_FAILURE() << "no header of " << service << " in " << out;
  return out;
}

// A sub-command's JSON document as `plovrin report` prints it for the
// account `name` that asks `url`: each report starts with the account, and
// the address follows the service.
inline std::string
as_account_json(const std::string& document, const std::string& name, const std::string& url) {
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(document);
  for (nlohmann::ordered_json& report : parsed["reports"]) {
    nlohmann::ordered_json named{{"account", name}};
    for (const auto& item : report.items()) {
      named[item.key()] = item.value();
      if (item.key() == "service") {
        named["url"] = url;
      }
    }
    report = std::move(named);
  }
  return parsed.dump(2) + "\n";
}

// Loopback stand-ins for the four services, and the one-account commands
// and config entries that point at them.
class FourServices : public ::testing::Test {
protected:
  FourServices() {
    github::route_searches(github, {});
    github.on("GET", "/users/alice/repos", github::json_reply(nlohmann::json::array()));
    gitlab.on("GET", "/api/v4/users", Reply{.body = R"([{"id":7,"username":"alice"}])"});
    for (const char* path :
         {"/api/v4/users/7/events", "/api/v4/merge_requests", "/api/v4/issues"}) {
      gitlab.on("GET", path, Reply{.body = "[]"});
    }
    bts.submitted = {10};
    bts.bugs = {bts::MockBug(10).set("date", bts::epoch(2024, 3, 5))};
    // The BTS mock's server thread reads these settings under the server's
    // lock; taking it once here orders them before any request (which a
    // thread checker cannot see through the plovrin process in between).
    bts.server().requests();
  }

  std::string github_entry(const std::string& extra = "") const {
    return "[[account]]\ntype = \"github\"\nuser = \"alice\"\napi-url = \"" + github.url() +
           "/\"\n" + extra + "\n";
  }
  std::string gitlab_entry() const {
    return "[[account]]\nname = \"salsa\"\ntype = \"gitlab\"\nuser = \"alice\"\nurl = \"" +
           gitlab.url() + "\"\n\n";
  }
  std::string launchpad_entry(const std::string& user = "jdoe") const {
    return "[[account]]\ntype = \"launchpad\"\nuser = \"" + user +
           "\"\nanonymous = true\nservice-root = \"" + launchpad.root() + "\"\n\n";
  }
  std::string bts_entry() const {
    return "[[account]]\ntype = \"bts\"\nuser = \"alice@example.org\"\nsoap-url = \"" +
           bts.soap_url() + "\"\n\n";
  }
  std::string all_entries(const std::string& launchpad_user = "jdoe") const {
    return github_entry() + gitlab_entry() + launchpad_entry(launchpad_user) + bts_entry();
  }

  RunResult single(const std::string& service,
                   const std::string& user = "",
                   const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> args;
    if (service == "github") {
      args = {"github", "alice", "--api-url", github.url() + "/"};
    } else if (service == "gitlab") {
      args = {"gitlab", "alice", "--url", gitlab.url()};
    } else if (service == "launchpad") {
      args = {"launchpad",
              user.empty() ? "jdoe" : user,
              "--anonymous",
              "--service-root",
              launchpad.root()};
    } else {
      args = {"bts", "alice@example.org", "--soap-url", bts.soap_url()};
    }
    args.insert(args.end(), WINDOW.begin(), WINDOW.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return run_plovrin(args);
  }

  RunResult report(const std::string& config,
                   std::vector<std::string> extra = {},
                   const std::map<std::string, std::string>& env = {}) const {
    const auto file = dir.write("config.toml", config);
    std::vector<std::string> args{"report", "--config", file.string()};
    args.insert(args.end(), WINDOW.begin(), WINDOW.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return run_plovrin(args, env);
  }

  std::size_t requests_seen() {
    return github.requests().size() + gitlab.requests().size() +
           launchpad.server.requests().size() + bts.server().requests().size();
  }

  TempDir dir;
  MockServer github;
  MockServer gitlab;
  LaunchpadMock launchpad;
  bts::BtsMock bts;
};

} // namespace plovrin::testing
