// The JSON entry builders of GitHub, GitLab and Launchpad. A body is read as
// the clients read it (net::parse_json: the value the plain parser builds, or
// JsonDecodeError, nesting limited); then the value, and each element of an
// array, goes through every entry builder. Whatever the value, each builder
// gives an entry of its fixed number of lines whose facts are single safe
// lines of valid UTF-8, and raises nothing.
#include <fuzz/check.hpp>
#include <fuzz/terminal_safe.hpp>
#include <model/entry_fields.hpp>
#include <net/json.hpp>
#include <sources/github/entries.hpp>
#include <sources/gitlab/entries.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/launchpad/entries.hpp>
#include <sources/launchpad/records.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace plovrin;
using nlohmann::json;
using plovrin::fuzz::require;

void require_data_text(const std::optional<std::string>& text) {
  if (text) {
    require(!text->empty(), "an empty optional text is left out of the data");
    require(fuzz::is_one_line_safe(*text), "each text of the data is one safe line");
  }
}

void require_entry(const ActivityEntry& entry, std::size_t lines) {
  require(entry.lines().size() == lines, "an entry has the lines of its kind");
  for (const EntryLine& line : entry.lines()) {
    for (const std::string& fact : line.facts) {
      require(fuzz::is_one_line_safe(fact), "each fact is one safe line");
    }
  }
  const EntryData& data = entry.data;
  require(fuzz::is_one_line_safe(data.title), "the data's title is one safe line");
  for (const std::optional<std::string>* text : optional_texts(data)) {
    require_data_text(*text);
  }
  for (const std::string& role : data.roles) {
    require(fuzz::is_one_line_safe(role), "each role is one safe line");
  }
}

std::size_t depth(const json& value) {
  std::size_t deepest = 0;
  if (value.is_structured()) {
    for (const json& element : value) {
      deepest = std::max(deepest, depth(element));
    }
    return deepest + 1;
  }
  return 0;
}

void github_entries(const json& value) {
  using namespace sources::github;
  require_entry(pull_request_entry(value), 3);
  require_entry(review_entry(value), 3);
  require_entry(issue_entry(issue_record(value), {"author", "commenter"}), 3);
  require_entry(repository_entry(value, make_datetime(2024, 5, 1)), 3);
  const json full_name = sources::default_if_missing(value, "full_name", "");
  require_entry(commit_entry(sources::display(full_name), value), 3);
  commit_date(value);
}

void gitlab_entries(const json& value) {
  using namespace sources::gitlab;
  require_entry(merge_request_entry(value), 4);
  const json event = event_essentials(value);
  const std::string path = project_path(sources::object_member(value, "project"), event);
  require_entry(approval_entry(event, path, issue_key(value)), 3);
  require_entry(push_entry(event, path), 2);
  is_push(sources::default_if_missing(event, "action_name", nullptr));
  is_merge_request_approval(event);
  require_entry(issue_entry(issue_record(value), {"assignee"}), 3);
}

// A client that is never asked to fetch: the members that would make it
// follow a link are taken out of every object given to it.
sources::launchpad::WebService& offline_service() {
  static sources::launchpad::WebService service(
      sources::launchpad::resolve_service_root("production", "http://127.0.0.1:9/"),
      sources::launchpad::AccessToken{"plovrin", "", ""});
  return service;
}

json without_links(json value) {
  if (value.is_object()) {
    for (auto member = value.begin(); member != value.end();) {
      const bool followed = member.key().ends_with("_link") && member.key() != "web_link";
      member = followed ? value.erase(member) : std::next(member);
    }
  }
  return value;
}

void launchpad_entries(const json& value) {
  using namespace sources::launchpad;
  const Resource entry(
      without_links(value), "https://api.launchpad.net/devel/item", offline_service());
  const MergeProposal proposal = read_merge_proposal(entry);
  require_entry(merge_proposal_entry(proposal,
                                     EntryKind::review,
                                     proposal.date_reviewed,
                                     "reviewed " + sources::fmt_date(proposal.date_reviewed)),
                3);
  require_entry(repository_entry(read_git_repository(entry)), 3);
  const BugRef bug = read_bug(entry, "assignee");
  require_entry(bug_entry(bug, bug.roles), 3);
}

void every_entry(const json& value) {
  github_entries(value);
  gitlab_entries(value);
  launchpad_entries(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  json value;
  try {
    value = net::parse_json(body);
  } catch (const net::JsonDecodeError&) {
    require(!json::accept(body) || depth(json::parse(body)) > 256,
            "only a body that is no JSON or nests too deep is refused");
    return 0;
  }
  require(value == json::parse(body), "the value is the one the plain parser builds");
  require(depth(value) <= 256, "a value is nested 256 levels at most");
  every_entry(value);
  if (value.is_array()) {
    for (const json& element : value) {
      every_entry(element);
    }
  }
  return 0;
}
