#include <config/config_file.hpp>
#include <config/toml_nesting.hpp>
#include <model/period.hpp>
#include <system/settings_file.hpp>
#include <util/closest_name.hpp>
#include <util/text.hpp>
#include <util/web_address.hpp>

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace plovrin::config {

namespace {

// "{file}:{line}:{column}: {what}".
ConfigError
located(const std::string& file, std::size_t line, std::size_t column, const std::string& what) {
  return ConfigError(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                     what);
}

ConfigError
located(const std::string& file, const toml::source_position& where, const std::string& what) {
  return located(file, where.line, where.column, what);
}

// Reads one file, naming it and the place of each problem.
class Reader {
public:
  Reader(std::string file, const sources::ServiceList& services)
      : file_(std::move(file)), services_(services) {}

  Config read(const toml::table& root) {
    Config config;
    for (const auto& [key, node] : root) {
      if (key.str() == "defaults") {
        read_defaults(node, config);
      } else if (key.str() != "account") {
        const std::string name(key.str());
        fail(key.source(),
             "unknown key '" + name + "'" + util::did_you_mean(name, {"defaults", "account"}));
      }
    }
    const toml::node* accounts = root.get("account");
    if (accounts == nullptr) {
      fail(root.source(), "no [[account]] in the file");
    }
    const toml::array* list = accounts->as_array();
    if (list == nullptr || list->empty()) {
      fail(accounts->source(), "account must be a list of [[account]] tables");
    }
    for (const toml::node& element : *list) {
      const toml::table* table = element.as_table();
      if (table == nullptr) {
        fail(element.source(), "account must be a list of [[account]] tables");
      }
      config.accounts.push_back(read_account(*table));
      sources::Account& account = config.accounts.back().account;
      if (config.sections && !table->contains("sections")) {
        account.sections = sources::SectionChoice(*config.sections);
      }
      if (!table->contains("timezone")) {
        account.zone = config.zone;
      }
      if (!table->contains("include")) {
        account.filter.include = config.filter.include;
      }
      if (!table->contains("exclude")) {
        account.filter.exclude = config.filter.exclude;
      }
      if (!table->contains("timeout")) {
        account.timeout = config.timeout;
      }
      if (!table->contains("max-requests")) {
        account.max_requests = config.max_requests;
      }
    }
    return config;
  }

  [[noreturn]] void fail(const toml::source_region& where, const std::string& what) const {
    throw located(file_, where.begin, what);
  }

private:
  std::string text(const toml::node& node, std::string_view key) const {
    const auto value = node.value<std::string>();
    if (!node.is_string() || !value) {
      fail(node.source(), std::string(key) + " must be a string");
    }
    return *value;
  }

  bool flag(const toml::node& node, std::string_view key) const {
    if (!node.is_boolean()) {
      fail(node.source(), std::string(key) + " must be true or false");
    }
    return *node.value<bool>();
  }

  void read_defaults(const toml::node& node, Config& config) const {
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      fail(node.source(), "defaults must be a table");
    }
    for (const auto& [key, value] : *table) {
      if (key.str() == "period") {
        const std::string name = text(value, "period");
        try {
          config.period = read_named_period(name);
        } catch (const UnknownPeriod& failure) {
          fail(value.source(), failure.what());
        }
      } else if (key.str() == "format") {
        const std::string name = text(value, "format");
        config.format = report::read_format(name);
        if (!config.format) {
          fail(value.source(), choice_problem("format", report::format_names(), name));
        }
      } else if (key.str() == "sections") {
        config.sections = section_list(value, sources::section_names(services_));
      } else if (key.str() == "timezone") {
        config.zone = zone(value);
      } else if (key.str() == "include") {
        config.filter.include = patterns(value, "include");
      } else if (key.str() == "exclude") {
        config.filter.exclude = patterns(value, "exclude");
      } else if (key.str() == "timeout") {
        config.timeout = timeout(value);
      } else if (key.str() == "max-requests") {
        config.max_requests = max_requests(value);
      } else {
        const std::string name = "defaults." + std::string(key.str());
        fail(key.source(),
             "unknown key '" + name + "'" +
                 util::did_you_mean(name,
                                    {"defaults.period",
                                     "defaults.format",
                                     "defaults.sections",
                                     "defaults.timezone",
                                     "defaults.include",
                                     "defaults.exclude",
                                     "defaults.timeout",
                                     "defaults.max-requests"}));
      }
    }
  }

  // `KEY = "one"` or, where a list is allowed, `KEY = ["one", "two"]`: each
  // text as `checked` reads it. An empty list is refused with `empty`, when
  // that is given.
  template <class Check>
  std::vector<std::string>
  texts(const toml::node& node, bool list_allowed, std::string_view empty, Check checked) const {
    if (!list_allowed || !node.is_array()) {
      return {checked(node)};
    }
    std::vector<std::string> list;
    for (const toml::node& element : *node.as_array()) {
      list.push_back(checked(element));
    }
    if (list.empty() && !empty.empty()) {
      fail(node.source(), std::string(empty));
    }
    return list;
  }

  // `user = "alice"`, or for a service that takes several, a list of them.
  std::vector<std::string> users(const toml::node& node, bool several) const {
    return texts(node, several, "user must name at least one", [&](const toml::node& element) {
      std::string name = text(element, "user");
      if (name.empty()) {
        fail(element.source(), "user must not be empty");
      }
      return name;
    });
  }

  // `timezone = "Europe/Berlin"`: an IANA zone name.
  TimeZone zone(const toml::node& node) const {
    const std::string name = text(node, "timezone");
    std::optional<TimeZone> named = TimeZone::named(name);
    if (!named) {
      fail(node.source(), time_zone_problem(name).value_or(name));
    }
    return std::move(*named);
  }

  // `timeout = 300`: whole seconds.
  std::chrono::seconds timeout(const toml::node& node) const {
    const auto seconds = node.value<std::int64_t>();
    if (!node.is_integer() || *seconds < 1 || *seconds > sources::MAX_TIMEOUT.count()) {
      fail(node.source(),
           "timeout must be a whole number of seconds from 1 to " +
               std::to_string(sources::MAX_TIMEOUT.count()));
    }
    return std::chrono::seconds(*seconds);
  }

  // `max-requests = 4`: requests in flight to one server at once.
  int max_requests(const toml::node& node) const {
    const auto count = node.value<std::int64_t>();
    if (!node.is_integer() || *count < 1 || *count > sources::MAX_REQUESTS_LIMIT) {
      fail(node.source(),
           "max-requests must be a whole number from 1 to " +
               std::to_string(sources::MAX_REQUESTS_LIMIT));
    }
    return static_cast<int>(*count);
  }

  // `include = ["debian/*", "*-team/*"]`, or one pattern alone; no pattern
  // at all is no filter.
  std::vector<std::string> patterns(const toml::node& node, std::string_view key) const {
    return texts(node, true, "", [&](const toml::node& element) { return text(element, key); });
  }

  // `sections = ["a", "b"]`, or one name alone such as `sections = "all"`;
  // each name "all" or one of `known`.
  std::vector<std::string> section_list(const toml::node& node,
                                        const std::vector<std::string>& known) const {
    return texts(
        node, true, "sections must name at least one section", [&](const toml::node& element) {
          std::string name = text(element, "sections");
          if (const auto problem = sources::section_problem(name, known)) {
            fail(element.source(), *problem);
          }
          return name;
        });
  }

  // Sets the one option of an account that a key of its table names.
  class KeySetter : public sources::OptionVisitor {
  public:
    KeySetter(const Reader& reader, const std::string& key, const toml::node& node)
        : reader_(reader), key_(key), node_(node) {}

    void text(const sources::OptionInfo& option, std::string& field) override {
      if (option.name == key_) {
        field = reader_.option_text(option, node_);
      }
    }
    void text(const sources::OptionInfo& option, std::optional<std::string>& field) override {
      if (option.name == key_) {
        field = reader_.option_text(option, node_);
      }
    }
    void flag(const sources::OptionInfo& option, bool& field) override {
      if (option.name == key_) {
        field = reader_.flag(node_, option.name);
      }
    }

  private:
    const Reader& reader_;
    const std::string& key_;
    const toml::node& node_;
  };

  ConfiguredAccount read_service(const toml::table& table, const sources::Service& service) {
    ConfiguredAccount configured;
    sources::Settings settings = service.default_settings();
    for (const auto& [key, node] : table) {
      const std::string name(key.str());
      if (name == "type" || name == "user" || name == "name") {
        continue;
      }
      if (name == "token") {
        fail(key.source(),
             "token is not read from the config file: use token-env (a variable to read) or "
             "token-command (a program that prints it)");
      }
      if (service.takes_token() && name == "token-command") {
        configured.token_command = command(node);
        continue;
      }
      if (service.takes_token() && name == "token-env") {
        configured.token_env = variable_name(node);
        continue;
      }
      if (name == "sections") {
        configured.account.sections =
            sources::SectionChoice(section_list(node, sources::section_names(service.sections())));
        continue;
      }
      if (name == "timezone") {
        configured.account.zone = zone(node);
        continue;
      }
      if (name == "timeout") {
        configured.account.timeout = timeout(node);
        continue;
      }
      if (name == "max-requests") {
        configured.account.max_requests = max_requests(node);
        continue;
      }
      if (name == "include" || name == "exclude") {
        (name == "include" ? configured.account.filter.include
                           : configured.account.filter.exclude) = patterns(node, name);
        continue;
      }
      const auto& options = service.options();
      const bool known = std::any_of(options.begin(), options.end(), [&](const auto& option) {
        return option.name == name && option.details.place == sources::OptionPlace::Everywhere;
      });
      if (!known) {
        fail(key.source(),
             "unknown key '" + name + "' in a " + service.command() + " account" +
                 util::did_you_mean(name, account_keys(service)));
      }
      KeySetter setter(*this, name, node);
      service.visit(settings, setter);
    }
    configured.account.service = &service;
    configured.account.settings = std::move(settings);
    return configured;
  }

  // Every key an account of `service` takes.
  static std::vector<std::string> account_keys(const sources::Service& service) {
    std::vector<std::string> keys{
        "type", "user", "name", "sections", "timezone", "include", "exclude", "max-requests"};
    if (service.takes_token()) {
      keys.insert(keys.end(), {"token-env", "token-command"});
    }
    for (const sources::OptionInfo& option : service.options()) {
      if (option.details.place == sources::OptionPlace::Everywhere) {
        keys.push_back(option.name);
      }
    }
    return keys;
  }

  // The text of an option's key, checked as the option's kind asks.
  std::string option_text(const sources::OptionInfo& option, const toml::node& node) const {
    std::string value = text(node, option.name);
    if (option.kind == sources::ValueKind::Address && !util::is_web_address(value)) {
      fail(node.source(), util::web_address_problem(option.name, value));
    }
    const auto& choices = option.details.choices;
    if (option.kind == sources::ValueKind::Choice &&
        std::find(choices.begin(), choices.end(), value) == choices.end()) {
      fail(node.source(), choice_problem(option.name, choices, value));
    }
    return value;
  }

  // "{key} must be one of {choices}, not '{value}'".
  static std::string choice_problem(const std::string& key,
                                    const std::vector<std::string>& choices,
                                    const std::string& value) {
    return key + " must be one of " + util::joined(choices, ", ") + ", not '" + value + "'";
  }

  // The name token-env gives. Anything else may be the token itself, put
  // there by mistake, so the message never shows it.
  std::string variable_name(const toml::node& node) const {
    std::string name = text(node, "token-env");
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto is_name_char = [&](char c) {
      return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_digit(c);
    };
    if (name.empty() || is_digit(name.front()) ||
        !std::all_of(name.begin(), name.end(), is_name_char)) {
      fail(node.source(),
           "token-env must name an environment variable (letters, digits and _, not first a "
           "digit), not hold a token");
    }
    return name;
  }

  std::vector<std::string> command(const toml::node& node) const {
    const toml::array* list = node.as_array();
    std::vector<std::string> words;
    if (list != nullptr) {
      for (const toml::node& word : *list) {
        if (!word.is_string()) {
          break;
        }
        words.push_back(*word.value<std::string>());
      }
    }
    if (list == nullptr || list->empty() || words.size() != list->size()) {
      fail(node.source(), "token-command must be a list of strings: the program and its arguments");
    }
    return words;
  }

  ConfiguredAccount read_account(const toml::table& table) {
    const toml::node* type_node = table.get("type");
    if (type_node == nullptr) {
      fail(table.source(), "account has no type (" + type_names() + ")");
    }
    const std::string type = text(*type_node, "type");
    const sources::Service* service = sources::find_service(services_, type);
    if (service == nullptr) {
      fail(type_node->source(), "unknown account type '" + type + "' (use " + type_names() + ")");
    }
    std::optional<ConfiguredAccount> configured = read_service(table, *service);
    if (configured->token_env && configured->token_command) {
      fail(table.source(), "account has both token-env and token-command: keep one");
    }
    const toml::node* user = table.get("user");
    if (user == nullptr) {
      fail(table.source(), "account has no user");
    }
    configured->account.users = users(*user, service->several_users());
    const int seen = ++types_seen_[type];
    std::string name = seen == 1 ? type : type + "-" + std::to_string(seen);
    toml::source_region name_place = table.source();
    if (const toml::node* given = table.get("name")) {
      name = text(*given, "name");
      name_place = given->source();
      // An empty name could not be chosen on the command line.
      if (name.empty()) {
        fail(name_place, "name must not be empty");
      }
    }
    if (!names_.insert(name).second) {
      fail(name_place, "duplicate account name '" + name + "'");
    }
    configured->account.name = name;
    return *configured;
  }

  // "github, gitlab, launchpad or bts": the types of the services, those
  // that take a token (the forges, where most accounts are) first.
  std::string type_names() const {
    sources::ServiceList ordered = services_;
    std::stable_partition(ordered.begin(), ordered.end(), [](const sources::Service* service) {
      return service->takes_token();
    });
    std::vector<std::string> names;
    for (const sources::Service* service : ordered) {
      names.push_back(service->command());
    }
    const std::string last = names.back();
    names.pop_back();
    return util::joined(names, ", ") + " or " + last;
  }

  std::string file_;
  const sources::ServiceList& services_;
  std::map<std::string, int> types_seen_;
  std::set<std::string> names_;
};

} // namespace

Config
parse_config(std::string_view text, const std::string& file, const sources::ServiceList& services) {
  // Before the parser, which recurses once per level of nesting.
  if (const auto problem = nesting_problem(text)) {
    throw located(file, problem->line, problem->column, problem->what);
  }
  toml::table root;
  try {
    root = toml::parse(text, file);
  } catch (const toml::parse_error& failure) {
    throw located(file, failure.source().begin, std::string(failure.description()));
  }
  return Reader(file, services).read(root);
}

Config load_config(const std::filesystem::path& file, const sources::ServiceList& services) {
  std::string text;
  try {
    text = system::read_settings_file(file);
  } catch (const system::UnreadableFile& failure) {
    throw ConfigError(file.string() +
                      ": cannot read the config file: " + std::strerror(failure.error()));
  } catch (const system::UnfitFile& failure) {
    throw ConfigError(failure.what());
  }
  return parse_config(text, file.string(), services);
}

} // namespace plovrin::config
