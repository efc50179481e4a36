#include <sources/github/entries.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <util/text.hpp>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace plovrin::sources::github {

namespace {

constexpr std::size_t SHORT_SHA = 7;

std::string state_of(const json& hit) { return text_or(hit, "state", "unknown"); }

std::string title_of(const json& hit) { return text_or(hit, "title", "(untitled)"); }

std::string full_sha(const json& commit) { return text_field(commit, "sha").value_or(""); }

// The full name of the repository a search hit is in, from the end of its
// API address: ".../repos/{owner}/{name}".
std::string repository_of(const json& hit) {
  const std::string address = text_field(hit, "repository_url").value_or("");
  const std::string_view text = address;
  constexpr std::string_view marker = "/repos/";
  const auto at = text.rfind(marker);
  if (at == std::string_view::npos) {
    return "";
  }
  const std::string_view name = text.substr(at + marker.size());
  const auto slash = name.find('/');
  const bool owner_and_name = slash != std::string_view::npos && slash > 0 &&
                              slash + 1 < name.size() &&
                              name.find('/', slash + 1) == std::string_view::npos;
  return owner_and_name ? std::string(name) : std::string();
}

// What every search hit gives its entry: title, link, repository, number
// and state.
EntryData hit_data(EntryKind kind, const json& hit) {
  return EntryData{.kind = kind,
                   .title = title_of(hit),
                   .url = text_or(hit, "html_url", ""),
                   .repository = repository_of(hit),
                   .number = number_field(hit, "number"),
                   .state = text_or(hit, "state", nullptr)};
}

std::string message_line(const json& commit) {
  const json message = default_if_missing(object_member(commit, "commit"), "message", nullptr);
  if (is_empty_value(message)) {
    return "(no message)";
  }
  return util::first_line(display(message));
}

} // namespace

ActivityEntry pull_request_entry(const json& hit) {
  const json merged_at =
      default_if_missing(object_member(hit, "pull_request"), "merged_at", nullptr);
  const bool merged = !is_empty_value(merged_at);
  EntryData data = hit_data(EntryKind::pull_request, hit);
  data.date = date_field(hit, "created_at");
  if (merged) {
    data.state = "merged";
  }
  std::vector<EntryLine> lines{
      "[" + (merged ? "merged" : state_of(hit)) + "] " + data.title,
      join_facts({"created " + fmt_date(data.date),
                  "merged " + fmt_date(parse_json_timestamp(merged_at))}),
      *data.url,
  };
  return make_entry(std::move(data), std::move(lines));
}

ActivityEntry review_entry(const json& hit) {
  EntryData data = hit_data(EntryKind::pull_request_review, hit);
  data.date = date_field(hit, "updated_at");
  std::vector<EntryLine> lines{
      "[" + state_of(hit) + "] " + data.title,
      "updated " + fmt_date(data.date),
      *data.url,
  };
  return make_entry(std::move(data), std::move(lines));
}

IssueRecord issue_record(const json& hit) {
  const EntryData data = hit_data(EntryKind::issue, hit);
  return IssueRecord{
      .shown_number = text_or(hit, "number", nullptr),
      .number = data.number,
      .title = data.title,
      .url = data.url.value_or(""),
      .repository = data.repository.value_or(""),
      .state = data.state.value_or(""),
      .created = date_field(hit, "created_at"),
      .updated = date_field(hit, "updated_at"),
  };
}

ActivityEntry issue_entry(const IssueRecord& issue, const RoleSet& roles) {
  return make_entry(
      {
          .kind = EntryKind::issue,
          .title = issue.title,
          .url = issue.url,
          .date = selecting_date(roles, issue.created, issue.updated),
          .repository = issue.repository,
          .number = issue.number,
          .state = issue.state,
          .roles = role_names(roles),
      },
      {
          "[#" + issue.shown_number + "] " + issue.title,
          join_facts({role_list(roles),
                      "created " + fmt_date(issue.created),
                      "updated " + fmt_date(issue.updated)}),
          issue.url,
      });
}

ActivityEntry repository_entry(const json& repo, DateTime pushed) {
  const std::string name =
      text_or(repo, "full_name", default_if_missing(repo, "name", "(unknown)"));
  const std::string url = text_or(repo, "html_url", "");
  return make_entry(
      {
          .kind = EntryKind::repository,
          .title = name,
          .url = url,
          .date = pushed,
          .repository = text_or(repo, "full_name", nullptr),
          .branch = text_or(repo, "default_branch", nullptr),
      },
      {
          name,
          join_facts({"default branch " + text_or(repo, "default_branch", "—"),
                      "pushed " + fmt_date(pushed)}),
          url,
      });
}

OptionalDateTime commit_date(const json& commit) {
  return date_field(object_member(object_member(commit, "commit"), "author"), "date");
}

ActivityEntry commit_entry(const std::string& full_name, const json& commit) {
  const std::string message = message_line(commit);
  const std::string sha = full_sha(commit);
  const OptionalDateTime date = commit_date(commit);
  const std::string url = text_or(commit, "html_url", "");
  return make_entry(
      {
          .kind = EntryKind::commit,
          .title = message,
          .url = url,
          .date = date,
          .repository = full_name,
          .sha = sha,
      },
      {full_name + ": " + message,
       join_facts({util::leading_characters(sha, SHORT_SHA), fmt_date(date)}),
       url});
}

} // namespace plovrin::sources::github
