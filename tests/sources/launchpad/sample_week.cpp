/*
 * Shared helpers and mock data for the Launchpad end-to-end tests. run_week runs the program
 * anonymously against a LaunchpadMock, always over the window 2024-03-03 to 2024-03-11.
 * serve_jdoe_week serves jdoe's merge proposals, review requests, git repositories, bug task
 * searches and bugs, with entries placed just inside and just outside that window. serve_jdoe_acts
 * first calls serve_jdoe_week, then reads back the handlers it registered and wraps them. Searches
 * for every status and for merged proposals get new data; all other requests still reach the
 * week's handlers. It also serves bug message collections.
 */
#include "sample_week.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <utility>
#include <vector>

namespace plovrin::testing {

using nlohmann::json;

// Prefix of jdoe's code-hosting web links, used for the proposals and the repositories.
const std::string CODE = "https://code.launchpad.net/~jdoe/";

// The window is fixed here, so every test that uses run_week shares the same dates. `extra` goes
// after it, for example a section choice or a format.
RunResult run_week(const LaunchpadMock& mock,
                   const std::vector<std::string>& extra,
                   const std::string& user) {
  std::vector<std::string> args{"launchpad",
                                user,
                                "--anonymous",
                                "--service-root",
                                mock.root(),
                                "--since",
                                "2024-03-03",
                                "--until",
                                "2024-03-11"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_plovrin(args);
}

// A plain-text error reply with the given status, used to break one route.
Reply failure(int status) {
  return Reply{.status = status, .body = "Failure", .content_type = "text/plain"};
}

// `fields` is taken by value, so each call adds its own self_link and web_link, both numbered by
// `number`.
json proposal(const std::string& number, json fields) {
  fields["self_link"] = "https://api.launchpad.net/devel/~jdoe/+merge/" + number;
  fields["web_link"] = CODE + "hello/+git/hello/+merge/" + number;
  return fields;
}

// Only the presence of each parameter is checked, in the order reporter, commenter, assignee. The
// role found selects the pages in the `tasks` maps.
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
  // Three pages: proposal 1 was created in the window, and proposal 3 has no dates and no commit
  // message.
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
  // Proposal 11's review at 11:00+02:00 is 09:00 UTC on 2024-03-07. 12 was requested before the
  // window but reviewed in it. 13 was requested exactly at the window's end. 14, with no
  // queue_status, was requested exactly at its start and never reviewed.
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
  // Two pages of repositories. "scratch" has no dates at all, and "later" was modified after the
  // window end.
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

  // A bug task pointing at bug `bug`, with fixed status, importance and target.
  const auto task = [&lp](const std::string& bug) {
    return json{{"bug_link", lp.api("bugs/" + bug)},
                {"status", "Fix Released"},
                {"importance", "High"},
                {"bug_target_name", "hello (Ubuntu)"}};
  };
  // Pages per role. Bug 101 is both reported and assigned. The commented page's second task has no
  // bug_link, and the assigned tasks come in two pages.
  std::map<std::string, std::vector<json>> tasks{
      {"reported", {json::array({task("101"), task("102")})}},
      {"commented", {json::array({task("7"), json{{"status", "New"}}})}},
      {"assigned", {json::array({task("101")}), json::array({task("9")})}},
  };
  // `tasks` is captured by value, so it outlives this function. `lp` is captured by reference and
  // must outlive the handler.
  lp.on_operation("searchTasks", [&lp, tasks](const RecordedRequest& request) {
    return lp.paged("/devel/~jdoe", tasks.at(bug_role(request)))(request);
  });
  // Bug 102 was last updated after the window. Bug 7 has an empty title and no web_link or
  // creation date. Bug 9 gives its id as a string.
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
  // The binding copies each bug, so adding messages_collection_link leaves `bugs` unchanged before
  // the JSON is served.
  for (auto [number, bug] : bugs) {
    bug["messages_collection_link"] = lp.api("bugs/" + number + "/messages");
    lp.server.on("GET", "/devel/bugs/" + number, Reply{.body = bug.dump()});
  }
}

// A status list that contains "Incomplete (with response)" marks the search that asks for every
// status. This separates those searches from the week's own task searches.
bool lists_every_status(const RecordedRequest& request) {
  const auto status = request.param("status");
  return status && status->find("\"Incomplete (with response)\"") != std::string::npos;
}

void serve_jdoe_acts(LaunchpadMock& lp) {
  serve_jdoe_week(lp);

  // Unlike the week's tasks, these have their own links, one per place, so the same bug can appear
  // under Ubuntu and under the project.
  const auto task = [&lp](const std::string& bug, const std::string& place, json fields) {
    fields["self_link"] = lp.api(place + "/+bug/" + bug);
    fields["web_link"] = "https://bugs.launchpad.net/" + place + "/+bug/" + bug;
    fields["bug_link"] = lp.api("bugs/" + bug);
    return fields;
  };
  const std::string ubuntu = "ubuntu/+source/hello";
  const json in_ubuntu{{"bug_target_name", "hello (Ubuntu)"}};
  std::map<std::string, std::vector<json>> tasks{
      // Bug 7 affects two places: one entry, its messages read once.
      {"commented",
       {json::array({task("7",
                          ubuntu,
                          {{"bug_target_name", "hello (Ubuntu)"},
                           {"status", "Confirmed"},
                           {"importance", "Low"}}),
                     task("101", ubuntu, in_ubuntu)}),
        json::array({task("7", "hello", {{"bug_target_name", "hello"}}),
                     task("20", "hello", {{"bug_target_name", "hello"}, {"status", "New"}}),
                     task("21", "hello", {{"bug_target_name", "hello"}})})}},
      {"assigned",
       {json::array({task("101",
                          ubuntu,
                          {{"bug_target_name", "hello (Ubuntu)"},
                           {"status", "Fix Released"},
                           {"importance", "High"},
                           {"date_fix_committed", "2024-03-01T00:00:00+00:00"},
                           {"date_fix_released", "2024-03-08T12:00:00+00:00"}}),
                     task("101",
                          "hello",
                          {{"bug_target_name", "hello"},
                           {"status", "Fix Committed"},
                           {"importance", "Medium"},
                           {"date_fix_committed", "2024-03-04T08:00:00.5+00:00"},
                           {"date_fix_released", nullptr}}),
                     task("9",
                          ubuntu,
                          {{"bug_target_name", "hello (Ubuntu)"},
                           {"status", "Fix Released"},
                           {"importance", "Undecided"},
                           {"date_fix_committed", "2024-03-05T00:00:00Z"},
                           {"date_fix_released", "2024-03-09T00:00:00Z"}}),
                     // Released as the week ended, committed before it began.
                     task("22",
                          "hello",
                          {{"bug_target_name", "hello"},
                           {"status", "Fix Released"},
                           {"date_fix_committed", "2024-02-28T00:00:00Z"},
                           {"date_fix_released", "2024-03-11T00:00:00Z"}})})}},
  };
  // The week's handler is read back before it is replaced. Searches that do not ask for every
  // status still get the week's pages, which is why serve_jdoe_week must run first.
  const Handler week_tasks = lp.operation("searchTasks");
  lp.on_operation("searchTasks", [&lp, week_tasks, tasks](const RecordedRequest& request) {
    return lists_every_status(request)
               ? lp.paged("/devel/~jdoe", tasks.at(bug_role(request)))(request)
               : week_tasks(request);
  });

  // One page. Proposal 2 was created before the window but merged in it; 21 was merged exactly at
  // the end; 22 a microsecond before the start; 23 has no merge date.
  const Handler merged = lp.paged(
      "/devel/~jdoe",
      {json::array({proposal("1",
                             {{"queue_status", "Merged"},
                              {"commit_message", "Fix the build"},
                              {"date_created", "2024-03-05T10:00:00.123456+00:00"},
                              {"date_merged", "2024-03-06T08:12:44+00:00"}}),
                    proposal("2",
                             {{"queue_status", "Merged"},
                              {"commit_message", "Old work"},
                              {"date_created", "2024-02-01T00:00:00+00:00"},
                              {"date_merged", "2024-03-04T12:00:00+00:00"}}),
                    proposal("21",
                             {{"queue_status", "Merged"},
                              {"commit_message", "Merged as the week ended"},
                              {"date_merged", "2024-03-11T00:00:00Z"}}),
                    proposal("22",
                             {{"queue_status", "Merged"},
                              {"commit_message", "Merged before the week"},
                              {"date_created", "2024-03-01T00:00:00Z"},
                              {"date_merged", "2024-03-02T23:59:59.999999Z"}}),
                    proposal("23", {{"queue_status", "Merged"}, {"date_merged", nullptr}})})});
  const Handler week_proposals = lp.operation("getMergeProposals");
  // The status parameter must equal the JSON list ["Merged"] exactly; anything else goes to the
  // week's proposals.
  lp.on_operation("getMergeProposals", [merged, week_proposals](const RecordedRequest& request) {
    return request.param("status") == "[\"Merged\"]" ? merged(request) : week_proposals(request);
  });

  // A bug message by `who` at `when`. The owner is given as an API link to the person.
  const auto message = [&lp](const std::string& who, const std::string& when) {
    return json{{"owner_link", lp.api("~" + who)}, {"date_created", when}, {"content", "Text"}};
  };
  // Serves the paged message collection of bug `bug` at the path named by its
  // messages_collection_link.
  const auto messages = [&lp](const std::string& bug, std::vector<json> pages) {
    const std::string path = "/devel/bugs/" + bug + "/messages";
    lp.server.on("GET", path, lp.paged(path, std::move(pages)));
  };
  // The description, by jdoe in the week, is no comment.
  messages("7",
           {json::array({message("jdoe", "2024-03-05T00:00:00Z"),
                         message("alice", "2024-03-06T00:00:00Z")}),
            json::array({message("jdoe", "2024-03-06T10:00:00+00:00"),
                         message("jdoe", "2024-03-07T09:30:00.5+00:00")})});
  // Bug 101 has one jdoe message in the window, one a second before the start, one exactly at the
  // end, and one from alice.
  messages("101",
           {json::array({message("jdoe", "2024-03-05T10:00:00Z"),
                         message("jdoe", "2024-03-02T23:59:59Z"),
                         message("jdoe", "2024-03-11T00:00:00Z"),
                         message("alice", "2024-03-08T00:00:00Z")})});
  // jdoe's message falls in the last second of the window, while alice's came months before.
  messages("20",
           {json::array({message("alice", "2023-12-01T00:00:00Z"),
                         message("jdoe", "2024-03-10T23:59:59Z")})});
  // Reported long before and changed after the week; commented in it.
  lp.server.on("GET",
               "/devel/bugs/20",
               Reply{.body = json{{"id", 20},
                                  {"title", "Old crash"},
                                  {"web_link", "https://bugs.launchpad.net/bugs/20"},
                                  {"date_created", "2023-12-01T00:00:00Z"},
                                  {"date_last_updated", "2024-03-12T00:00:00Z"},
                                  {"date_last_message", "2024-03-10T23:59:59Z"},
                                  {"messages_collection_link", lp.api("bugs/20/messages")}}
                                 .dump()});
  // Its last message came before the week: its messages are not read.
  lp.server.on("GET",
               "/devel/bugs/21",
               Reply{.body = json{{"id", 21},
                                  {"title", "Quiet"},
                                  {"date_last_updated", "2024-03-04T00:00:00Z"},
                                  {"date_last_message", "2024-03-01T00:00:00Z"},
                                  {"messages_collection_link", lp.api("bugs/21/messages")}}
                                 .dump()});
}

} // namespace plovrin::testing
