#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "launchpad/mock.hpp"

// Requests in flight together are answered in any order; the report must not
// show it. Each source reads a generated account, from a mock that holds
// every answer back a random time, once one request at a time and once with
// eight in flight.
namespace plovrin::testing {
namespace {

using nlohmann::json;

const std::vector<std::string> WINDOW = {
    "--since", "2024-03-03", "--until", "2024-03-11", "--sections", "all"};

// A date-time in the window: `hour` hours after it starts.
std::string in_window(int hour) {
  const int day = 3 + hour / 24;
  return "2024-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T" +
         (hour % 24 < 10 ? "0" : "") + std::to_string(hour % 24) + ":00:00Z";
}

Reply json_reply(const json& body, int status = 200, Pairs headers = {}) {
  return Reply{.status = status, .body = body.dump(), .headers = std::move(headers)};
}

// The report of two runs of `args` against `server`, each answer held back
// up to 30 ms: one request at a time, and eight in flight (over several
// connections); both must succeed and print the same, byte for byte.
std::string same_output(MockServer& server, const std::vector<std::string>& args) {
  std::vector<RunResult> runs;
  std::vector<std::size_t> connections;
  for (const char* limit : {"1", "8"}) {
    server.delay_randomly(std::chrono::milliseconds(30), 24);
    std::vector<std::string> with_limit = args;
    with_limit.insert(with_limit.end(), {"--max-requests", limit});
    const std::size_t before = server.connection_count();
    runs.push_back(run_plovrin(with_limit));
    connections.push_back(server.connection_count() - before);
    EXPECT_EQ(runs.back().exit_code, 0) << runs.back().err;
  }
  EXPECT_EQ(connections[0], 1U);
  EXPECT_GT(connections[1], 1U);
  EXPECT_EQ(runs[0].out, runs[1].out);
  EXPECT_EQ(runs[0].err, runs[1].err);
  return runs[0].out;
}

TEST(RequestOrderEndToEnd, GitLabReportIsTheSameWhateverTheAnswerOrder) {
  MockServer server;
  server.on("GET", "/api/v4/users", json_reply(json::array({{{"id", 7}, {"username", "alice"}}})));
  for (const char* listing : {"/api/v4/merge_requests", "/api/v4/issues"}) {
    server.on("GET", listing, json_reply(json::array()));
  }
  // Three pages of events, the number of pages told by the first.
  constexpr int PAGES = 3;
  constexpr int PER_PAGE = 30;
  server.on(
      "GET", "/api/v4/users/7/events", Handler([](const RecordedRequest& request) {
        const int page = std::stoi(request.param("page").value_or("1"));
        json events = json::array();
        for (int index = (page - 1) * PER_PAGE; index < page * PER_PAGE; ++index) {
          json event = {{"project_id", 100 + index % 13},
                        {"created_at", in_window(150 - index)},
                        {"target_title", ""}};
          switch (index % 5) {
          case 0:
            event["action_name"] = "pushed to";
            event["push_data"] = {{"commit_count", 1},
                                  {"ref", "topic-" + std::to_string(index)},
                                  {"ref_type", "branch"},
                                  {"action", "pushed"},
                                  {"commit_title", "change " + std::to_string(index)}};
            break;
          case 1:
            event["action_name"] = "commented on";
            event["target_type"] = "Note";
            event["note"] = {{"noteable_type", "MergeRequest"}, {"noteable_iid", index % 7 + 1}};
            break;
          case 2:
            event["action_name"] = "accepted";
            event["target_type"] = "MergeRequest";
            event["target_iid"] = index;
            break;
          case 3:
            event["action_name"] = "closed";
            event["target_type"] = "Issue";
            event["target_iid"] = index;
            break;
          default:
            event["action_name"] = "approved";
            event["target_type"] = "MergeRequest";
            event["target_iid"] = index;
            event["target_title"] = "approved " + std::to_string(index);
          }
          events.push_back(event);
        }
        Pairs headers = {{"X-Total-Pages", std::to_string(PAGES)}};
        if (page < PAGES) {
          headers.emplace_back("X-Next-Page", std::to_string(page + 1));
        }
        return json_reply(events, 200, headers);
      }));
  for (int project = 100; project < 113; ++project) {
    const std::string name = "group/p" + std::to_string(project);
    // One project is gone, one fails: both are projects without a path.
    const int status = project == 104 ? 404 : project == 109 ? 500 : 200;
    server.on("GET",
              "/api/v4/projects/" + std::to_string(project),
              json_reply({{"path_with_namespace", name}, {"web_url", "https://gl.example/" + name}},
                         status));
    for (const char* kind : {"merge_requests", "issues"}) {
      for (int iid = 1; iid < PAGES * PER_PAGE; ++iid) {
        // Some titles cannot be read: each is a warning, in the order of the acts.
        const int title_status = (iid + project) % 11 == 0 ? 500 : 200;
        server.on("GET",
                  "/api/v4/projects/" + std::to_string(project) + "/" + kind + "/" +
                      std::to_string(iid),
                  json_reply({{"title",
                               std::string(kind) + " " + std::to_string(iid) + " of " +
                                   std::to_string(project)}},
                             title_status));
      }
    }
  }
  std::vector<std::string> args = {"gitlab", "alice", "--url", server.url(), "--token", "t"};
  args.insert(args.end(), WINDOW.begin(), WINDOW.end());
  const std::string report = same_output(server, args);
  for (const char* shown : {"group/p100: change 0",
                            "group/p100",
                            "merge_requests 2 of 101",
                            "title of /projects/",
                            "approved 4"}) {
    EXPECT_NE(report.find(shown), std::string::npos) << shown << "\n" << report;
  }
}

TEST(RequestOrderEndToEnd, LaunchpadReportIsTheSameWhateverTheAnswerOrder) {
  LaunchpadMock lp;
  constexpr int BUGS = 24;
  constexpr int PAGE = 5;
  // Short pages that tell the total, so the later ones can be asked for together.
  const auto paged = [&lp](const std::string& selector, const json& entries) {
    return Handler([&lp, selector, entries](const RecordedRequest& request) {
      const int start = std::stoi(request.param("ws.start").value_or("0"));
      json page = {{"start", start}, {"total_size", entries.size()}, {"entries", json::array()}};
      for (int index = start; index < start + PAGE && index < static_cast<int>(entries.size());
           ++index) {
        page["entries"].push_back(entries[index]);
      }
      if (start + PAGE < static_cast<int>(entries.size())) {
        const std::string next = std::to_string(start + PAGE);
        page["next_collection_link"] =
            lp.api("~jdoe?" + selector + "&memo=" + next + "&ws.size=5&ws.start=" + next);
      }
      return json_reply(page);
    });
  };
  lp.on_operation("searchTasks", Handler([&](const RecordedRequest& request) {
                    // Each query finds its own third of the bugs, and some of the others.
                    const std::string role = request.param("bug_reporter")    ? "bug_reporter"
                                             : request.param("bug_commenter") ? "bug_commenter"
                                                                              : "assignee";
                    const int offset = role == "bug_reporter" ? 0 : role == "assignee" ? 8 : 16;
                    json tasks = json::array();
                    for (int index = 0; index < 14; ++index) {
                      const int bug = (offset + index) % BUGS;
                      tasks.push_back(
                          {{"self_link", lp.api("pkg/+bug/" + std::to_string(bug))},
                           {"bug_link", lp.api("bugs/" + std::to_string(bug))},
                           {"bug_target_name", "pkg" + std::to_string(bug % 3)},
                           {"status", bug % 2 ? "Fix Released" : "New"},
                           {"importance", "Low"},
                           {"web_link", "https://bugs.example/pkg/+bug/" + std::to_string(bug)},
                           {"date_fix_released", in_window(bug * 5)}});
                    }
                    return paged("ws.op=searchTasks&" + role + "=x", tasks)(request);
                  }));
  for (const char* operation : {"getMergeProposals", "getRequestedReviews"}) {
    lp.on_operation(operation, Handler([&](const RecordedRequest& request) {
                      json proposals = json::array();
                      for (int index = 0; index < 12; ++index) {
                        proposals.push_back(
                            {{"self_link", lp.api("~jdoe/+merge/" + std::to_string(index))},
                             {"web_link", "https://code.example/+merge/" + std::to_string(index)},
                             {"queue_status", index % 2 ? "Merged" : "Needs review"},
                             {"date_created", in_window(index * 7)},
                             {"date_merged", in_window(index * 7 + 3)},
                             {"date_review_requested", in_window(index * 7 + 1)},
                             {"date_reviewed", in_window(index * 7 + 2)}});
                      }
                      return paged("ws.op=getMergeProposals", proposals)(request);
                    }));
  }
  lp.server.on("GET", "/devel/+git", json_reply({{"start", 0}, {"entries", json::array()}}));
  for (int bug = 0; bug < BUGS; ++bug) {
    const std::string path = "bugs/" + std::to_string(bug);
    // One bug cannot be read: a warning, in its place.
    lp.server.on("GET",
                 "/devel/" + path,
                 json_reply({{"id", bug},
                             {"title", "bug " + std::to_string(bug)},
                             {"web_link", "https://bugs.example/" + std::to_string(bug)},
                             {"date_created", in_window(bug)},
                             {"date_last_updated", in_window(bug + 20)},
                             {"date_last_message", in_window(bug + 20)},
                             {"messages_collection_link", lp.api(path + "/messages")}},
                            bug == 11 ? 500 : 200));
    json messages = json::array();
    for (int index = 0; index < 4; ++index) {
      messages.push_back({{"owner_link", lp.api(index % 2 ? "~jdoe" : "~other")},
                          {"date_created", in_window(bug + index * 10)}});
    }
    lp.server.on("GET",
                 "/devel/" + path + "/messages",
                 json_reply({{"start", 0}, {"total_size", 4}, {"entries", messages}}));
  }
  // Two PPAs, each with its uploads.
  json archives = json::array();
  for (int ppa = 0; ppa < 2; ++ppa) {
    const std::string path = "~jdoe/+archive/ubuntu/ppa" + std::to_string(ppa);
    archives.push_back({{"self_link", lp.api(path)},
                        {"reference", "~jdoe/ubuntu/ppa" + std::to_string(ppa)},
                        {"name", "ppa" + std::to_string(ppa)}});
    json uploads = json::array();
    for (int index = 0; index < 3; ++index) {
      uploads.push_back({{"source_package_name", "pkg" + std::to_string(index)},
                         {"source_package_version", "1." + std::to_string(ppa)},
                         {"status", "Published"},
                         {"date_created", in_window(index * 9 + ppa)},
                         {"creator_link", lp.api("~jdoe")}});
    }
    lp.server.on("GET", "/devel/" + path, json_reply({{"start", 0}, {"entries", uploads}}));
  }
  lp.server.on("GET",
               "/devel/" + LaunchpadMock::PPAS,
               json_reply({{"start", 0}, {"total_size", 2}, {"entries", archives}}));
  std::vector<std::string> args = {"launchpad", "jdoe", "--anonymous", "--service-root", lp.root()};
  args.insert(args.end(), WINDOW.begin(), WINDOW.end());
  const std::string report = same_output(lp.server, args);
  for (const char* shown : {"bug 23", "bugs/11", "+merge/11", "pkg2", "ppa1"}) {
    EXPECT_NE(report.find(shown), std::string::npos) << shown << "\n" << report;
  }
}

TEST(RequestOrderEndToEnd, GitHubReportIsTheSameWhateverTheAnswerOrder) {
  MockServer server;
  json repos = json::array();
  for (int repo = 0; repo < 20; ++repo) {
    const std::string name = "alice/r" + std::to_string(repo);
    repos.push_back({{"full_name", name}, {"pushed_at", in_window(repo * 3)}});
    json commits = json::array();
    for (int index = 0; index < 5; ++index) {
      const std::string sha = std::to_string(repo * 100 + index) + std::string(36, 'a');
      commits.push_back({{"sha", sha},
                         {"html_url", "https://gh.example/" + name + "/commit/" + sha},
                         {"commit",
                          {{"message", "commit " + std::to_string(index) + " of " + name},
                           {"author", {{"date", in_window((repo * 7 + index * 13) % 160)}}}}}});
    }
    // One listing fails: a warning, in its place.
    server.on("GET", "/repos/" + name + "/commits", json_reply(commits, repo == 6 ? 502 : 200));
  }
  server.on("GET", "/users/alice/repos", json_reply(repos));
  std::vector<std::string> args = {"github",
                                   "alice",
                                   "--api-url",
                                   server.url(),
                                   "--token",
                                   "t",
                                   "--since",
                                   "2024-03-03",
                                   "--until",
                                   "2024-03-11",
                                   "--sections",
                                   "repositories,commits"};
  const std::string report = same_output(server, args);
  for (const char* shown : {"commit 4 of alice/r19", "commits (alice/r6)", "alice/r0"}) {
    EXPECT_NE(report.find(shown), std::string::npos) << shown << "\n" << report;
  }
}

} // namespace
} // namespace plovrin::testing
