#include "github_mock.hpp"

#include <support/run_binary.hpp>

#include <utility>

namespace plovrin::testing::github {

std::string search_step(const std::string& q) {
  const bool pull_requests = q.find(" type:pr ") != std::string::npos;
  if (q.starts_with("author:")) {
    return pull_requests ? "authored" : "reported";
  }
  if (q.starts_with("reviewed-by:")) {
    return "reviewed";
  }
  if (q.starts_with("commenter:")) {
    return "commented";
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

void route_searches(MockServer& server, std::map<std::string, Reply> by_step) {
  server.on(
      "GET", "/search/issues", [by_step = std::move(by_step)](const RecordedRequest& request) {
        const auto found = by_step.find(search_step(request.param("q").value_or("")));
        return found != by_step.end() ? found->second : hits_reply(nlohmann::json::array());
      });
}

} // namespace plovrin::testing::github
