#include "sample_week.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <utility>
#include <vector>

namespace plovrin::testing {

using nlohmann::json;

const std::string CODE = "https://code.launchpad.net/~jdoe/";

json proposal(const std::string& number, json fields) {
  fields["self_link"] = "https://api.launchpad.net/devel/~jdoe/+merge/" + number;
  fields["web_link"] = CODE + "hello/+git/hello/+merge/" + number;
  return fields;
}

std::string bug_role(const RecordedRequest& request) {
  if (request.param("bug_reporter")) {
    return "reported";
  }
  if (request.param("bug_commenter")) {
    return "commented";
  }
  return request.param("assignee") ? "assigned" : "unknown";
}

void serve_jdoe_week(LaunchpadMock& lp) {
  lp.on_operation(
      "getMergeProposals",
      lp.paged("/devel/~jdoe",
               {json::array({proposal("1",
                                      {{"queue_status", "Merged"},
                                       {"commit_message", "\n\nFix the build\n\nMore detail."},
                                       {"date_created", "2024-03-05T10:00:00.123456+00:00"},
                                       {"date_merged", "2024-03-06T08:12:44+00:00"}})}),
                // Created before the window: the service ignores the date
                // arguments, so the client drops it.
                json::array({proposal("2",
                                      {{"queue_status", "Merged"},
                                       {"commit_message", "Old work"},
                                       {"date_created", "2024-02-01T00:00:00+00:00"}})}),
                json::array({proposal(
                    "3", {{"queue_status", "Needs review"}, {"commit_message", nullptr}})})}));
  lp.on_operation(
      "getRequestedReviews",
      lp.paged("/devel/~jdoe",
               {json::array({proposal("11",
                                      {{"queue_status", "Approved"},
                                       {"commit_message", "Add tests"},
                                       {"date_review_requested", "2024-03-05T09:00:00+00:00"},
                                       {"date_reviewed", "2024-03-07T11:00:00+02:00"}}),
                             proposal("12",
                                      {{"queue_status", "Rejected"},
                                       {"commit_message", "Drop the cache"},
                                       {"date_review_requested", "2024-02-20T09:00:00+00:00"},
                                       {"date_reviewed", "2024-03-07T00:00:00Z"}}),
                             proposal("13",
                                      {{"queue_status", "Needs review"},
                                       {"commit_message", "Too late"},
                                       {"date_review_requested", "2024-03-11T00:00:00+00:00"}}),
                             proposal("14",
                                      {{"commit_message", "Tidy"},
                                       {"date_review_requested", "2024-03-03T00:00:00+00:00"},
                                       {"date_reviewed", nullptr}})})}));
  lp.server.on("GET",
               "/devel/+git",
               lp.paged("/devel/+git",
                        {json::array({{{"web_link", CODE + "hello/+git/hello"},
                                       {"name", "hello"},
                                       {"display_name", "lp:~jdoe/hello"},
                                       {"default_branch", "refs/heads/main"},
                                       {"date_last_modified", "2024-03-06T08:12:44.020311+00:00"}},
                                      {{"web_link", CODE + "+git/scratch"}, {"name", "scratch"}}}),
                         json::array({{{"web_link", CODE + "+git/later"},
                                       {"name", "later"},
                                       {"date_last_modified", "2024-03-12T00:00:00+00:00"}}})}));

  const auto task = [&lp](const std::string& bug) {
    return json{{"bug_link", lp.api("bugs/" + bug)},
                {"status", "Fix Released"},
                {"importance", "High"},
                {"bug_target_name", "hello (Ubuntu)"}};
  };
  std::map<std::string, std::vector<json>> tasks{
      {"reported", {json::array({task("101"), task("102")})}},
      {"commented", {json::array({task("7"), json{{"status", "New"}}})}},
      {"assigned", {json::array({task("101")}), json::array({task("9")})}},
  };
  lp.on_operation("searchTasks", [&lp, tasks](const RecordedRequest& request) {
    return lp.paged("/devel/~jdoe", tasks.at(bug_role(request)))(request);
  });
  const std::vector<std::pair<std::string, json>> bugs{
      {"101",
       {{"id", 101},
        {"title", "hello crashes on empty input"},
        {"web_link", "https://bugs.launchpad.net/bugs/101"},
        {"date_created", "2024-03-05T10:00:00.123456+00:00"},
        {"date_last_updated", "2024-03-07T18:22:03+00:00"}}},
      {"102",
       {{"id", 102},
        {"title", "Updated after the window"},
        {"web_link", "https://bugs.launchpad.net/bugs/102"},
        {"date_created", "2024-03-05T10:00:00+00:00"},
        {"date_last_updated", "2024-03-12T00:00:00+00:00"}}},
      {"7", {{"id", 7}, {"title", ""}, {"date_last_updated", "2024-03-08T00:00:00+00:00"}}},
      {"9",
       {{"id", "9"},
        {"title", "Second"},
        {"date_created", "2024-03-09T00:00:00Z"},
        {"date_last_updated", "2024-03-09T12:00:00Z"}}},
  };
  for (const auto& [number, bug] : bugs) {
    lp.server.on("GET", "/devel/bugs/" + number, Reply{.body = bug.dump()});
  }
}

} // namespace plovrin::testing
