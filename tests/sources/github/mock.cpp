#include "mock.hpp"

#include <support/run_binary.hpp>

#include <utility>

namespace plovrin::testing::github {

std::string search_step(const std::string& q) {
  if (q.starts_with("type:pr author:")) {
    return "merged";
  }
  const bool pull_requests = q.find(" type:pr ") != std::string::npos;
  if (q.starts_with("author:")) {
    return pull_requests ? "authored" : "reported";
  }
  if (q.starts_with("reviewed-by:")) {
    return "reviewed";
  }
  if (q.starts_with("commenter:")) {
    return q.find(" type:issue ") != std::string::npos ? "commented" : "comments";
  }
  if (q.starts_with("assignee:")) {
    return "assigned";
  }
  return {};
}

Reply json_reply(const nlohmann::json& body, int status, Pairs headers) {
  Reply reply;
  reply.status = status;
  reply.body = body.dump();
  reply.headers = std::move(headers);
  return reply;
}

Reply hits_reply(const nlohmann::json& items) {
  return json_reply(
      {{"total_count", items.size()}, {"incomplete_results", false}, {"items", items}});
}

Reply fixture_reply(const std::string& name, int status, Pairs headers) {
  Reply reply;
  reply.status = status;
  reply.body = read_test_data("github/" + name);
  reply.headers = std::move(headers);
  return reply;
}

Handler search_router(std::map<std::string, Reply> by_step) {
  return [by_step = std::move(by_step)](const RecordedRequest& request) {
    const auto found = by_step.find(search_step(request.param("q").value_or("")));
    return found != by_step.end() ? found->second : hits_reply(nlohmann::json::array());
  };
}

void route_searches(MockServer& server, std::map<std::string, Reply> by_step) {
  server.on("GET", "/search/issues", search_router(std::move(by_step)));
}

std::map<std::string, Reply> recorded_searches() {
  return {{"authored", fixture_reply("search_issues_prs_open_draft_and_merged.json")},
          {"reviewed", fixture_reply("search_issues_prs_closed.json")},
          {"reported", fixture_reply("search_issues_plain_issues.json")},
          {"commented", fixture_reply("search_issues_issues_closed.json")},
          {"assigned", fixture_reply("search_issues_plain_issues.json")}};
}

void route_recorded_account(MockServer& server, std::map<std::string, Reply> more_searches) {
  more_searches.merge(recorded_searches());
  route_searches(server, std::move(more_searches));
  server.on("GET", "/users/jacquev6/repos", fixture_reply("users_repos.json"));
  server.on("GET", "/repos/jacquev6/DrawTurksHead/commits", fixture_reply("repo_commits.json"));
  server.on("GET",
            "/repos/jacquev6/vincent-jacques.net/commits",
            fixture_reply("repo_commits_null_author.json"));
}

std::vector<std::string> github_args(const MockServer& server, std::vector<std::string> extra) {
  std::vector<std::string> args = {"github",
                                   "jacquev6",
                                   "--since",
                                   "2020-03-10",
                                   "--until",
                                   "2020-03-23",
                                   "--api-url",
                                   server.url() + "/"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

void route_event_pages(MockServer& server,
                       const std::string& path,
                       std::vector<nlohmann::json> pages) {
  server.on("GET", path, [pages = std::move(pages)](const RecordedRequest& request) {
    const std::size_t page = std::stoul(request.param("page").value_or("1"));
    return json_reply(page >= 1 && page <= pages.size() ? pages[page - 1]
                                                        : nlohmann::json::array());
  });
}

} // namespace plovrin::testing::github
