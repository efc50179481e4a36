#include <model/entry_fields.hpp>
#include <report/entry_text.hpp>
#include <report/json_report.hpp>
#include <report/render_run.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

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

// Writes nested arrays and objects piece by piece, laid out as
// json::dump(2) lays out a whole document, so that a long one never has to
// be held at once.
class JsonStream {
public:
  explicit JsonStream(std::ostream& out) : out_(out) {}

  // Opens an object ('{') or an array ('['), the member `key` of the
  // enclosing object or, without a key, the next item of an array.
  void open(char bracket, std::optional<std::string_view> key = std::nullopt) {
    next_item(key);
    out_ << bracket;
    levels_.push_back(Level{bracket == '{' ? '}' : ']'});
  }

  void close() {
    const Level level = levels_.back();
    levels_.pop_back();
    if (!level.empty) {
      out_ << '\n' << indent();
    }
    out_ << level.closing;
  }

  void value(const json& value, std::optional<std::string_view> key = std::nullopt) {
    next_item(key);
    // A string's line breaks are escaped, so every break of the dump starts
    // a nested line.
    const std::string text = value.dump(INDENT, ' ', false, json::error_handler_t::replace);
    const std::string inner = "\n" + indent();
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
      out_.write(text.data() + from, static_cast<std::streamsize>(at - from));
      out_ << inner;
      from = at + 1;
    }
    out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
  }

private:
  static constexpr int INDENT = 2;

  struct Level {
    char closing = '}';
    bool empty = true;
  };

  std::string indent() const { return std::string(levels_.size() * INDENT, ' '); }

  void next_item(std::optional<std::string_view> key) {
    if (!levels_.empty()) {
      out_ << (levels_.back().empty ? "\n" : ",\n") << indent();
      levels_.back().empty = false;
    }
    if (key) {
      out_ << json(*key).dump() << ": ";
    }
  }

  std::ostream& out_;
  std::vector<Level> levels_;
};

// The account's report, its sections written entry by entry.
void write_report(JsonStream& stream, const AccountReport& account, const Window& window) {
  const ActivityReport& report = account.report;
  stream.open('{');
  // Which account of the run it is comes first, where there are several.
  if (account.origin) {
    stream.value(account.origin->name, "account");
  }
  stream.value(report.source, "service");
  if (account.origin && !account.origin->url.empty()) {
    stream.value(account.origin->url, "url");
  }
  stream.value(report.username, "user");
  stream.open('[', "sections");
  for (const Section& section : report.sections) {
    stream.open('{');
    stream.value(section.title, "title");
    stream.open('[', "entries");
    for (const ActivityEntry& entry : section.entries) {
      stream.value(entry_json(entry));
    }
    stream.close();
    stream.close();
  }
  stream.close();
  stream.value(report.warnings, "warnings");
  if (report.note && !report.note->empty()) {
    stream.value(*report.note, "note");
  }

  // An account whose days are those of another zone has a window of its own.
  if (report.since != window.since || report.until != window.until) {
    stream.value(instant(report.since), "since");
    stream.value(instant(report.until), "until");
  }
  if (!report.zone.is_utc()) {
    stream.value(report.zone.name(), "timezone");
  }
  if (account.error) {
    std::string_view error = *account.error;
    if (error.starts_with(ERROR_LABEL)) {
      error.remove_prefix(ERROR_LABEL.size());
    }
    stream.value(error, "error");
  }
  stream.close();
}

class JsonRun : public RunWriter {
public:
  JsonRun(std::ostream& out, const Window& window) : stream_(out), window_(window) {
    stream_.open('{');
    stream_.value(JSON_FORMAT, "format");
    stream_.value(instant(window.since), "since");
    stream_.value(instant(window.until), "until");
    stream_.open('[', "reports");
  }

  void account(AccountReport account) override { write_report(stream_, account, window_); }

  void finish() override {
    stream_.close();
    if (!window_.zone.is_utc()) {
      stream_.value(window_.zone.name(), "timezone");
    }
    stream_.close();
  }

private:
  JsonStream stream_;
  Window window_;
};

} // namespace

std::unique_ptr<RunWriter> json_run(std::ostream& out, const Window& window) {
  return std::make_unique<JsonRun>(out, window);
}

std::string json_document(const Window& window, const std::vector<AccountReport>& accounts) {
  return render_run(OutputFormat{.name = "json", .help = "", .start = &json_run}, window, accounts);
}

} // namespace plovrin::report
