#pragma once

#include <sources/service.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace plovrin::sources {

// The field of one source's options that an option sets.
template <class Options>
using OptionField =
    std::variant<std::string Options::*, std::optional<std::string> Options::*, bool Options::*>;

// One option of a service and the field it sets.
template <class Options> struct OptionSpec {
  std::string name;
  std::string help;
  ValueKind kind;
  OptionField<Options> field;
  OptionDetails details{};
};

// Where a service's options keep the token that a config file names.
template <class Options> using TokenField = std::optional<ConfiguredToken> Options::*;

// What a service declares about itself: its sub-command, the source name its
// report header shows, its help, its options in help order, where it keeps a
// configured token (nothing: it takes none), its sections in report order,
// and the address its options make (nothing: it names none).
template <class Options> struct ServiceTable {
  std::string command;
  std::string source_name;
  std::string help;
  std::string user_name; // the positional argument's name in help
  std::string user_help;
  TokenField<Options> token = nullptr;
  std::vector<OptionSpec<Options>> options;
  std::vector<SectionInfo> sections;
  // Whether a report may be of several users at once (a person's addresses).
  bool several_users = false;
  std::string (*address)(const Options&) = nullptr;
};

// A service made from its table and the source it builds from `Options`.
template <class Options, class Source> class TableService final : public Service {
public:
  explicit TableService(ServiceTable<Options> table) : table_(std::move(table)) {
    for (const auto& option : table_.options) {
      options_.push_back({option.name, option.help, option.kind, option.details});
    }
  }

  const std::string& command() const override { return table_.command; }
  const std::string& source_name() const override { return table_.source_name; }
  const std::string& help() const override { return table_.help; }
  const std::string& user_name() const override { return table_.user_name; }
  const std::string& user_help() const override { return table_.user_help; }
  bool several_users() const override { return table_.several_users; }
  bool takes_token() const override { return table_.token != nullptr; }
  const std::vector<OptionInfo>& options() const override { return options_; }
  const std::vector<SectionInfo>& sections() const override { return table_.sections; }

  Settings default_settings() const override { return Options{}; }

  void visit(Settings& settings, OptionVisitor& visitor) const override {
    auto& options = std::any_cast<Options&>(settings);
    for (std::size_t index = 0; index < table_.options.size(); ++index) {
      std::visit(
          [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), bool Options::*>) {
              visitor.flag(options_[index], options.*field);
            } else {
              visitor.text(options_[index], options.*field);
            }
          },
          table_.options[index].field);
    }
  }

  void use_token(Settings& settings, const ConfiguredToken& token) const override {
    if (table_.token != nullptr) {
      std::any_cast<Options&>(settings).*table_.token = token;
    }
  }

  std::unique_ptr<ActivitySource> make_source(const Settings& settings,
                                              std::ostream& prompt) const override {
    Options options = std::any_cast<const Options&>(settings);
    if constexpr (requires { options.prompt = prompt; }) {
      options.prompt = prompt;
    }
    return std::make_unique<Source>(std::move(options));
  }

  std::string address(const Settings& settings) const override {
    return table_.address ? table_.address(std::any_cast<const Options&>(settings)) : std::string();
  }

private:
  ServiceTable<Options> table_;
  std::vector<OptionInfo> options_;
};

} // namespace plovrin::sources
