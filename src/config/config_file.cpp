#include <cli/address_rule.hpp>
#include <cli/option_table.hpp>
#include <config/config_file.hpp>
#include <util/text.hpp>

#include <toml++/toml.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace plovrin::config {

namespace {

// "{file}:{line}:{column}: {what}".
ConfigError
located(const std::string& file, const toml::source_position& where, const std::string& what) {
  return ConfigError(file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) +
                     ": " + what);
}

// Reads one file, naming it and the place of each problem.
class Reader {
public:
  Reader(std::string file, const PeriodCheck& is_period)
      : file_(std::move(file)), is_period_(is_period) {}

  Config read(const toml::table& root) {
    Config config;
    for (const auto& [key, node] : root) {
      if (key.str() == "defaults") {
        read_defaults(node, config);
      } else if (key.str() != "account") {
        fail(key.source(), "unknown key '" + std::string(key.str()) + "'");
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
        config.period = text(value, "period");
        if (!is_period_(*config.period)) {
          fail(value.source(), "unknown period '" + *config.period + "'");
        }
      } else if (key.str() == "format") {
        const std::string name = text(value, "format");
        config.format = report::read_format(name);
        if (!config.format) {
          fail(value.source(), choice_problem("format", report::format_names(), name));
        }
      } else {
        fail(key.source(), "unknown key 'defaults." + std::string(key.str()) + "'");
      }
    }
  }

  template <class SourceOptionsOf>
  ConfiguredAccount read_service(const toml::table& table,
                                 const cli::ServiceTable<SourceOptionsOf>& service) {
    ConfiguredAccount configured;
    SourceOptionsOf options;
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
      if (service.takes_token && name == "token-command") {
        configured.token_command = command(node);
        continue;
      }
      if (service.takes_token && name == "token-env") {
        configured.token_env = text(node, name);
        continue;
      }
      const auto declared =
          std::find_if(service.options.begin(), service.options.end(), [&](const auto& candidate) {
            return candidate.name == name &&
                   candidate.details.place == cli::OptionPlace::Everywhere;
          });
      if (declared == service.options.end()) {
        fail(key.source(), "unknown key '" + name + "' in a " + service.command + " account");
      }
      // A structured binding cannot be captured by every compiler the tree is
      // checked with; name the node plainly.
      const auto& value = node;
      std::visit([&](auto field) { set(options.*field, *declared, value); }, declared->field);
    }
    configured.account.service = service.command;
    configured.account.options = options;
    return configured;
  }

  template <class Declared>
  void set(bool& target, const Declared& declared, const toml::node& node) const {
    target = flag(node, declared.name);
  }

  template <class Declared, class Text>
  void set(Text& target, const Declared& declared, const toml::node& node) const {
    const std::string value = text(node, declared.name);
    if (declared.kind == cli::ValueKind::Address && !cli::is_web_address(value)) {
      fail(node.source(), cli::web_address_problem(declared.name, value));
    }
    if (declared.kind == cli::ValueKind::Choice &&
        std::find(declared.details.choices.begin(), declared.details.choices.end(), value) ==
            declared.details.choices.end()) {
      fail(node.source(), choice_problem(declared.name, declared.details.choices, value));
    }
    target = value;
  }

  // "{key} must be one of {choices}, not '{value}'".
  static std::string choice_problem(const std::string& key,
                                    const std::vector<std::string>& choices,
                                    const std::string& value) {
    return key + " must be one of " + util::joined(choices, ", ") + ", not '" + value + "'";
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
      fail(table.source(), "account has no type (github, gitlab, launchpad or bts)");
    }
    const std::string type = text(*type_node, "type");
    std::optional<ConfiguredAccount> configured;
    cli::for_each_service([&](const auto& service) {
      if (service.command == type) {
        configured = read_service(table, service);
      }
    });
    if (!configured) {
      fail(type_node->source(),
           "unknown account type '" + type + "' (use github, gitlab, launchpad or bts)");
    }
    if (configured->token_env && configured->token_command) {
      fail(table.source(), "account has both token-env and token-command: keep one");
    }
    const toml::node* user = table.get("user");
    if (user == nullptr) {
      fail(table.source(), "account has no user");
    }
    configured->account.user = text(*user, "user");
    if (configured->account.user.empty()) {
      fail(user->source(), "user must not be empty");
    }
    const int seen = ++types_seen_[type];
    std::string name = seen == 1 ? type : type + "-" + std::to_string(seen);
    toml::source_region name_place = table.source();
    if (const toml::node* given = table.get("name")) {
      name = text(*given, "name");
      name_place = given->source();
    }
    if (!names_.insert(name).second) {
      fail(name_place, "duplicate account name '" + name + "'");
    }
    configured->account.name = name;
    return *configured;
  }

  std::string file_;
  const PeriodCheck& is_period_;
  std::map<std::string, int> types_seen_;
  std::set<std::string> names_;
};

} // namespace

Config parse_config(std::string_view text, const std::string& file, const PeriodCheck& is_period) {
  toml::table root;
  try {
    root = toml::parse(text, file);
  } catch (const toml::parse_error& failure) {
    throw located(file, failure.source().begin, std::string(failure.description()));
  }
  return Reader(file, is_period).read(root);
}

Config load_config(const std::filesystem::path& file, const PeriodCheck& is_period) {
  const auto unreadable = [&file](int error) {
    return ConfigError(file.string() + ": cannot read the config file: " + std::strerror(error));
  };
  // A directory opens like a file and reads as empty, which would be taken
  // for a file without accounts.
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) {
    throw unreadable(EISDIR);
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw unreadable(errno);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse_config(text.str(), file.string(), is_period);
}

} // namespace plovrin::config
