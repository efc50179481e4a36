#include <sources/github/entries.hpp>
#include <sources/toolkit/dates.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/text.hpp>

#include <cstddef>
#include <string_view>

namespace plovrin::sources::github {

namespace {

constexpr std::size_t SHORT_SHA = 7;

std::string text_or(const json& object, std::string_view key, const json& fallback) {
  return display(default_if_missing(object, key, fallback));
}

OptionalDateTime date_field(const json& object, std::string_view key) {
  return parse_json_timestamp(default_if_missing(object, key, nullptr));
}

std::string state_of(const json& hit) { return text_or(hit, "state", "unknown"); }

std::string title_of(const json& hit) { return text_or(hit, "title", "(untitled)"); }

// The first characters (not bytes) of a text, so a short prefix of an odd
// value never ends inside a UTF-8 sequence.
std::string prefix(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  std::size_t seen = 0;
  while (end < text.size()) {
    const bool starts_character = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    if (starts_character && seen++ == characters) {
      break;
    }
    ++end;
  }
  return std::string(text.substr(0, end));
}

std::string short_sha(const json& commit) {
  const json sha = default_if_missing(commit, "sha", "");
  return sha.is_string() ? prefix(sha.get_ref<const std::string&>(), SHORT_SHA) : std::string();
}

std::string message_line(const json& commit) {
  const json message = default_if_missing(object_member(commit, "commit"), "message", nullptr);
  if (is_empty_value(message)) {
    return "(no message)";
  }
  return first_line(display(message));
}

} // namespace

ActivityEntry pull_request_entry(const json& hit) {
  const json merged_at =
      default_if_missing(object_member(hit, "pull_request"), "merged_at", nullptr);
  const std::string state = is_empty_value(merged_at) ? state_of(hit) : "merged";
  return make_entry({
      "[" + state + "] " + title_of(hit),
      join_facts({"created " + fmt_date(date_field(hit, "created_at")),
                  "merged " + fmt_date(parse_json_timestamp(merged_at))}),
      text_or(hit, "html_url", ""),
  });
}

ActivityEntry review_entry(const json& hit) {
  return make_entry({
      "[" + state_of(hit) + "] " + title_of(hit),
      "updated " + fmt_date(date_field(hit, "updated_at")),
      text_or(hit, "html_url", ""),
  });
}

IssueRecord issue_record(const json& hit) {
  return IssueRecord{
      .number = text_or(hit, "number", nullptr),
      .title = title_of(hit),
      .url = text_or(hit, "html_url", ""),
      .created = date_field(hit, "created_at"),
      .updated = date_field(hit, "updated_at"),
  };
}

ActivityEntry issue_entry(const IssueRecord& issue, const RoleSet& roles) {
  return make_entry({
      "[#" + issue.number + "] " + issue.title,
      join_facts({role_list(roles),
                  "created " + fmt_date(issue.created),
                  "updated " + fmt_date(issue.updated)}),
      issue.url,
  });
}

ActivityEntry repository_entry(const json& repo, DateTime pushed) {
  return make_entry({
      text_or(repo, "full_name", default_if_missing(repo, "name", "(unknown)")),
      join_facts(
          {"default branch " + text_or(repo, "default_branch", "—"), "pushed " + fmt_date(pushed)}),
      text_or(repo, "html_url", ""),
  });
}

OptionalDateTime commit_date(const json& commit) {
  return date_field(object_member(object_member(commit, "commit"), "author"), "date");
}

ActivityEntry commit_entry(const std::string& full_name, const json& commit) {
  return make_entry({
      full_name + ": " + message_line(commit),
      join_facts({short_sha(commit), fmt_date(commit_date(commit))}),
      text_or(commit, "html_url", ""),
  });
}

} // namespace plovrin::sources::github
