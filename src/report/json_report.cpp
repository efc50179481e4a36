#include <model/entry_fields.hpp>
#include <report/entry_text.hpp>
#include <report/json_report.hpp>

#include <nlohmann/json.hpp>

namespace plovrin::report {

namespace {

using json = nlohmann::ordered_json;

// What a line of standard error starts with, and the JSON "error" key does
// not repeat.
constexpr std::string_view ERROR_LABEL = "error: ";

// ISO 8601 in UTC: "2024-03-05T14:00:00Z".
std::string instant(DateTime when) { return iso_text(when) + "Z"; }

template <class Value>
void put(json& object, std::string_view key, const std::optional<Value>& value) {
  if (value) {
    object[std::string(key)] = *value;
  }
}

void put(json& object, std::string_view key, const OptionalDateTime& value) {
  if (value) {
    object[std::string(key)] = instant(*value);
  }
}

// A list of no items is no fact.
void put(json& object, std::string_view key, const std::vector<std::string>& list) {
  if (!list.empty()) {
    object[std::string(key)] = list;
  }
}

json entry_json(const ActivityEntry& entry) {
  const EntryData& data = entry.data;
  json object{
      {"text", plain_entry_text(entry)},
      {"kind", kind_name(data.kind)},
      {"title", data.title},
  };
  for (const EntryField& field : ENTRY_FIELDS) {
    std::visit([&](auto member) { put(object, field.key, data.*member); }, field.member);
  }
  return object;
}

json report_json(const AccountReport& account, const Window& window) {
  const ActivityReport& report = account.report;
  json sections = json::array();
  for (const Section& section : report.sections) {
    json entries = json::array();
    for (const ActivityEntry& entry : section.entries) {
      entries.push_back(entry_json(entry));
    }
    sections.push_back({{"title", section.title}, {"entries", std::move(entries)}});
  }
  json object;
  // Which account of the run it is comes first, where there are several.
  if (account.origin) {
    object["account"] = account.origin->name;
  }
  object["service"] = report.source;
  if (account.origin && !account.origin->url.empty()) {
    object["url"] = account.origin->url;
  }
  object["user"] = report.username;
  object["sections"] = std::move(sections);
  object["warnings"] = report.warnings;
  if (report.note && !report.note->empty()) {
    object["note"] = *report.note;
  }

  // An account whose days are those of another zone has a window of its own.
  if (report.since != window.since || report.until != window.until) {
    object["since"] = instant(report.since);
    object["until"] = instant(report.until);
  }
  if (!report.zone.is_utc()) {
    object["timezone"] = report.zone.name();
  }
  if (account.error) {
    std::string_view error = *account.error;
    if (error.starts_with(ERROR_LABEL)) {
      error.remove_prefix(ERROR_LABEL.size());
    }
    object["error"] = error;
  }
  return object;
}

} // namespace

std::string json_document(const Window& window, const std::vector<AccountReport>& accounts) {
  json reports = json::array();
  for (const AccountReport& account : accounts) {
    reports.push_back(report_json(account, window));
  }
  json document{
      {"format", JSON_FORMAT},
      {"since", instant(window.since)},
      {"until", instant(window.until)},
      {"reports", std::move(reports)},
  };
  if (!window.zone.is_utc()) {
    document["timezone"] = window.zone.name();
  }
  return document.dump(2, ' ', false, json::error_handler_t::replace);
}

} // namespace plovrin::report
