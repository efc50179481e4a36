#include <sources/github/entries.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <util/text.hpp>

#include <algorithm>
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

std::string number_text(const std::optional<long long>& number) {
  return number ? std::to_string(*number) : "";
}

// The entry of those lines and data; a pull request and an issue alike are
// "owner/name#12" wherever GitHub reads a reference.
ActivityEntry item_entry(EntryData data, std::vector<EntryLine> lines) {
  data.reference = qualified_reference(data.repository, "#", data.number);
  return make_entry(std::move(data), std::move(lines));
}

// "owner/name#12" of an item, or as much of it as is known.
std::string reference(const std::string& repository, const std::optional<long long>& number) {
  return number ? repository + "#" + number_text(number) : repository;
}

// The facts of a line that begins with where the item is, when that is known.
EntryLine facts_at(const std::string& place, std::vector<std::string> facts) {
  if (!place.empty()) {
    facts.insert(facts.begin(), place);
  }
  return join_facts(std::move(facts));
}

// "[#12] title", the headline of an issue or pull request.
std::string numbered(const std::string& number, const std::string& title) {
  return "[#" + number + "] " + title;
}

std::string item_kind(bool pull_request) { return pull_request ? "pull request" : "issue"; }

// "changes requested" for the state "changes_requested" or "CHANGES_REQUESTED".
std::string review_state_words(const json& review) {
  std::string words = util::lower_case(text_field(review, "state").value_or("unknown"));
  std::replace(words.begin(), words.end(), '_', ' ');
  return words;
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
  return item_entry(std::move(data), std::move(lines));
}

ActivityEntry review_entry(const json& hit) {
  EntryData data = hit_data(EntryKind::pull_request_review, hit);
  data.date = date_field(hit, "updated_at");
  std::vector<EntryLine> lines{
      "[" + state_of(hit) + "] " + data.title,
      "updated " + fmt_date(data.date),
      *data.url,
  };
  return item_entry(std::move(data), std::move(lines));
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
  return item_entry(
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
          numbered(issue.shown_number, issue.title),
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
  return item_entry(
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
  return item_entry(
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

OptionalDateTime merge_time(const json& hit) {
  return date_field(object_member(hit, "pull_request"), "merged_at");
}

ActivityEntry merge_entry(const json& hit) {
  EntryData data = hit_data(EntryKind::merge, hit);
  data.date = merge_time(hit);
  data.merged = data.date;
  data.state = "merged";
  std::vector<EntryLine> lines{
      numbered(text_or(hit, "number", nullptr), data.title),
      facts_at(data.repository.value_or(""),
               {"created " + fmt_date(date_field(hit, "created_at")),
                "merged " + fmt_date(data.merged)}),
      *data.url,
  };
  return item_entry(std::move(data), std::move(lines));
}

ActivityEntry given_review_entry(const json& event) {
  const EventItem pull = event_item(event);
  const json& review = object_member(object_member(event, "payload"), "review");
  const std::string vote = review_state_words(review);
  const std::string url = pull.url.empty() ? text_field(review, "html_url").value_or("") : pull.url;
  const OptionalDateTime date = event_time(event);
  return item_entry(
      {
          .kind = EntryKind::review,
          .title = pull.title,
          .url = url,
          .date = date,
          .repository = pull.repository,
          .number = pull.number,
          .state = pull.state,
          .vote = vote,
      },
      {
          "[" + vote + "] " + pull.title,
          facts_at(reference(pull.repository, pull.number), {"reviewed " + fmt_date(date)}),
          url,
      });
}

ActivityEntry comment_entry(const TalliedItem& commented) {
  const EventItem& item = commented.item;
  return item_entry(
      {
          .kind = EntryKind::comment,
          .title = item.title,
          .url = item.url,
          .date = commented.tally.latest,
          .repository = item.repository,
          .number = item.number,
          .state = item.state,
          .comments = commented.tally.count,
      },
      {
          numbered(number_text(item.number), item.title),
          facts_at(item.repository,
                   {item_kind(item.pull_request),
                    util::counted(commented.tally.count, "comment"),
                    "last " + fmt_date(commented.tally.latest)}),
          item.url,
      });
}

ActivityEntry commented_hit_entry(const json& hit) {
  EntryData data = hit_data(EntryKind::comment, hit);
  data.date = date_field(hit, "updated_at");
  std::vector<EntryLine> lines{
      numbered(text_or(hit, "number", nullptr), data.title),
      facts_at(data.repository.value_or(""),
               {item_kind(hit.contains("pull_request")), "updated " + fmt_date(data.date)}),
      *data.url,
  };
  return item_entry(std::move(data), std::move(lines));
}

ActivityEntry close_entry(const EventItem& issue, DateTime closed) {
  return item_entry(
      {
          .kind = EntryKind::close,
          .title = issue.title,
          .url = issue.url,
          .date = closed,
          .repository = issue.repository,
          .number = issue.number,
          .state = issue.state,
          .closed = closed,
      },
      {
          numbered(number_text(issue.number), issue.title),
          facts_at(issue.repository, {"closed " + fmt_date(closed)}),
          issue.url,
      });
}

ActivityEntry contributions_entry(const json& by_repository) {
  const json& repository = object_member(by_repository, "repository");
  const std::string name = text_or(repository, "nameWithOwner", "(unknown)");
  const std::string url = text_field(repository, "url").value_or("");
  const std::optional<long long> commits =
      number_field(object_member(by_repository, "contributions"), "totalCount");
  return item_entry(
      {
          .kind = EntryKind::contributions,
          .title = name,
          .url = url,
          .repository = text_field(repository, "nameWithOwner"),
          .commits = commits,
      },
      {
          name,
          commits ? util::counted(*commits, "commit") : "commits —",
          url,
      });
}

} // namespace plovrin::sources::github
