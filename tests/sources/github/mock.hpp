#pragma once

#include <support/mock_server.hpp>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace plovrin::testing::github {

// The search step a query text belongs to: "authored", "reviewed",
// "reported", "commented", "assigned", "merged" or "comments" (the
// commenter search over issues and pull requests); empty for anything else.
std::string search_step(const std::string& q);

// A JSON answer.
Reply json_reply(const nlohmann::json& body, int status = 200, Pairs headers = {});

// A search answer with these hits.
Reply hits_reply(const nlohmann::json& items);

// An answer whose body is tests/data/github/<name>.
Reply fixture_reply(const std::string& name, int status = 200, Pairs headers = {});

// Answers /search/issues by step; steps not in the map find nothing.
void route_searches(MockServer& server, std::map<std::string, Reply> by_step);
// The handler route_searches installs.
Handler search_router(std::map<std::string, Reply> by_step);

// The recorded account's search answers by step.
std::map<std::string, Reply> recorded_searches();

// The recorded answers of tests/data/github for the account "jacquev6", as
// full_report.txt describes them; `more_searches` answers further steps.
void route_recorded_account(MockServer& server, std::map<std::string, Reply> more_searches = {});

// The arguments of a report of the recorded account's period from the mock,
// then `extra`.
std::vector<std::string> github_args(const MockServer& server, std::vector<std::string> extra = {});

// Answers the event stream at `path` with `pages`, the first for page 1
// (or no page asked for); pages past them hold no event.
void route_event_pages(MockServer& server,
                       const std::string& path,
                       std::vector<nlohmann::json> pages);

} // namespace plovrin::testing::github
