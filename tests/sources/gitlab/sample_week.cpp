#include "sample_week.hpp"

#include <support/run_binary.hpp>

#include <nlohmann/json.hpp>

namespace plovrin::testing::gitlab {

using nlohmann::json;

std::string sample(const std::string& name) { return read_test_data("gitlab/" + name); }

namespace {

// The captured events with one approval added in front: no captured approval
// event exists, so its shape follows the other events of the same answer.
std::string events_with_approval() {
  json events = json::parse(sample("user_events.quoted.json"));
  events.insert(events.begin(),
                json{{"id", 85200},
                     {"project_id", 1877},
                     {"action_name", "approved"},
                     {"target_id", 281284377},
                     {"target_iid", 33},
                     {"target_type", "MergeRequest"},
                     {"author_id", 599},
                     {"target_title", "Add the road editor"},
                     {"created_at", "2024-12-09T14:00:00.000+01:00"}});
  return events.dump();
}

// A second issue, found only by the assigned query.
const char* ASSIGNED_ONLY_ISSUE =
    R"({"iid":5,"title":"Assigned only","created_at":"2024-12-01T10:00:00.000Z",)"
    R"("updated_at":"2024-12-08T10:00:00.000Z","references":{"full":"jordilin/gitlapi#5"},)"
    R"("web_url":"https://gitlab.com/jordilin/gitlapi/-/issues/5"})";

} // namespace

void serve_captured_week(MockServer& server, const std::string& prefix) {
  const std::string api = prefix + "/api/v4";
  server.on("GET", api + "/users", Reply{200, sample("users_by_username.doc-example.json")});
  server.on("GET",
            api + "/merge_requests",
            Reply{200,
                  sample("merge_requests_project_list.json"),
                  "application/json",
                  {{"X-Next-Page", ""}, {"X-Page", "1"}, {"X-Prev-Page", ""}}});
  server.on("GET", api + "/users/1/events", Reply{200, events_with_approval()});
  server.on("GET", api + "/projects/1877", Reply{200, sample("project.json")});
  const std::string issue = sample("issue_single.quoted.json");
  server.on("GET", api + "/issues", [issue](const RecordedRequest& request) {
    if (request.param("author_id")) {
      return Reply{200, "[" + issue + "]"};
    }
    return Reply{200, "[" + issue + "," + ASSIGNED_ONLY_ISSUE + "]"};
  });
}

RunResult run_alice(const MockServer& server,
                    const std::vector<std::string>& extra,
                    const std::map<std::string, std::string>& env) {
  std::vector<std::string> args = {
      "gitlab", "alice", "--url", server.url(), "--since", "2024-03-03", "--until", "2024-03-11"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_plovrin(args, env);
}

} // namespace plovrin::testing::gitlab
