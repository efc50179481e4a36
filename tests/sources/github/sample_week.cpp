#include "sample_week.hpp"

#include <utility>

#include "mock.hpp"

namespace plovrin::testing::github {

using nlohmann::json;

json event(const std::string& type,
           const std::string& action,
           const std::string& created_at,
           const std::string& repo,
           json payload) {
  payload["action"] = action;
  return {{"id", "1"},
          {"type", type},
          {"actor", {{"login", "jacquev6"}}},
          {"repo", {{"name", repo}, {"url", "https://api.github.com/repos/" + repo}}},
          {"payload", std::move(payload)},
          {"public", true},
          {"created_at", created_at}};
}

json item(const std::string& repo, int number, const std::string& title, bool pull_request) {
  const std::string kind = pull_request ? "pull" : "issues";
  json found = {
      {"number", number},
      {"title", title},
      {"state", "open"},
      {"html_url", "https://github.com/" + repo + "/" + kind + "/" + std::to_string(number)}};
  if (pull_request) {
    found["pull_request"] = {
        {"url", "https://api.github.com/repos/" + repo + "/pulls/" + std::to_string(number)}};
  }
  return found;
}

namespace {

const std::string TOOL = "octo/tool";
const std::string LIB = "octo/lib";

json comment_on(const json& issue, const std::string& at) {
  return {{"issue", issue}, {"comment", {{"created_at", at}, {"body", "A comment"}}}};
}

json review_of(const json& pull, const std::string& state) {
  return {{"review", {{"state", state}, {"html_url", pull["html_url"].get<std::string>() + "#r"}}},
          {"pull_request", pull}};
}

} // namespace

json sample_events() {
  const json crash = item(TOOL, 5, "Crash on empty input");
  const json parser = item(TOOL, 7, "Speed up the parser", true);
  const json refactoring = item(LIB, 12, "Old refactoring", true);
  json old_bug = item(TOOL, 3, "Old bug");
  old_bug["state"] = "closed";
  old_bug["created_at"] = "2019-11-02T10:00:00Z";
  return json::array({
      // At the window's end, which it does not hold.
      event("IssueCommentEvent",
            "created",
            "2020-03-23T00:00:00Z",
            TOOL,
            comment_on(crash, "2020-03-23T00:00:00Z")),
      event("PullRequestReviewEvent",
            "created",
            "2020-03-22T18:00:00Z",
            TOOL,
            review_of(parser, "approved")),
      event("IssueCommentEvent",
            "created",
            "2020-03-20T10:00:00Z",
            TOOL,
            comment_on(crash, "2020-03-20T10:00:00Z")),
      event("PullRequestReviewCommentEvent",
            "created",
            "2020-03-19T09:30:00Z",
            TOOL,
            {{"pull_request", parser}, {"comment", {{"created_at", "2020-03-19T09:30:00Z"}}}}),
      event("PullRequestReviewEvent",
            "created",
            "2020-03-19T08:00:00Z",
            LIB,
            review_of(refactoring, "changes_requested")),
      event("IssueCommentEvent",
            "edited",
            "2020-03-18T08:00:00Z",
            TOOL,
            comment_on(crash, "2020-03-12T08:00:00Z")),
      event("IssuesEvent", "closed", "2020-03-17T12:00:00Z", TOOL, {{"issue", old_bug}}),
      // A comment on a pull request's conversation comes as an issue's.
      event("IssueCommentEvent",
            "created",
            "2020-03-16T07:00:00Z",
            LIB,
            comment_on(refactoring, "2020-03-16T07:00:00Z")),
      event("IssueCommentEvent",
            "created",
            "2020-03-12T08:00:00Z",
            TOOL,
            comment_on(crash, "2020-03-12T08:00:00Z")),
      event("IssuesEvent",
            "opened",
            "2020-03-11T08:00:00Z",
            TOOL,
            {{"issue", item(TOOL, 9, "Opened, not closed")}}),
      event("PushEvent", "", "2020-03-10T08:00:00Z", TOOL, {{"size", 1}}),
      // Just before the window.
      event("PullRequestReviewEvent",
            "created",
            "2020-03-09T23:59:59Z",
            TOOL,
            review_of(parser, "commented")),
      event("IssuesEvent",
            "closed",
            "2020-03-08T08:00:00Z",
            TOOL,
            {{"issue", item(TOOL, 2, "Closed too early")}}),
      event("IssueCommentEvent",
            "created",
            "2020-03-05T08:00:00Z",
            TOOL,
            comment_on(crash, "2020-03-05T08:00:00Z")),
  });
}

json merged_hits() {
  const auto hit = [](int number,
                      const std::string& title,
                      const std::string& created,
                      const std::string& merged) {
    return json{{"number", number},
                {"title", title},
                {"state", "closed"},
                {"html_url", "https://github.com/" + TOOL + "/pull/" + std::to_string(number)},
                {"repository_url", "https://api.github.com/repos/" + TOOL},
                {"created_at", created},
                {"pull_request", {{"merged_at", merged}}}};
  };
  return json::array({
      hit(21, "Add the exporter", "2020-03-01T10:00:00Z", "2020-03-15T16:00:00Z"),
      hit(22, "Merged at the end", "2020-03-20T10:00:00Z", "2020-03-23T00:00:00Z"),
      hit(20, "Merged just before", "2020-03-02T10:00:00Z", "2020-03-09T23:59:59Z"),
  });
}

json contributions_answer() {
  const auto repository = [](const std::string& name, int commits) {
    return json{{"repository", {{"nameWithOwner", name}, {"url", "https://github.com/" + name}}},
                {"contributions", {{"totalCount", commits}}}};
  };
  return {{"data",
           {{"user",
             {{"contributionsCollection",
               {{"commitContributionsByRepository",
                 {repository("octo/tool", 5), repository("octo-org/private-thing", 1)}}}}}}}}};
}

void route_sample_week(MockServer& server) {
  route_recorded_account(server, {{"merged", hits_reply(merged_hits())}});
  route_event_pages(server, "/users/jacquev6/events", {sample_events()});
  server.on("POST", "/graphql", json_reply(contributions_answer()));
}

} // namespace plovrin::testing::github
