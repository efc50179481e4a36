#pragma once

#include <sources/section.hpp>
#include <sources/source.hpp>
#include <system/environment.hpp>

#include <any>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources {

// How a value is read and checked.
enum class ValueKind {
  Text,
  Address, // an absolute http:// or https:// address
  Flag,    // present or absent on the command line, true or false in a file
  Choice,  // one of `choices`
};

// Where an option may be given.
enum class OptionPlace { Everywhere, CommandLineOnly };

// What most options leave as it is.
struct OptionDetails {
  std::string value_name{}; // shown after the option in usage lines; empty: from the name
  std::vector<std::string> choices{};
  OptionPlace place = OptionPlace::Everywhere;
};

// One option of a service: `name` without the leading dashes, as the command
// line and the config file both spell it.
struct OptionInfo {
  std::string name;
  std::string help;
  ValueKind kind;
  OptionDetails details{};
};

// Is shown each option of one account's settings with the field it sets: the
// command line binds the field to its option, the config file sets it from
// its key.
class OptionVisitor {
public:
  virtual ~OptionVisitor() = default;
  virtual void text(const OptionInfo& option, std::string& field) = 0;
  virtual void text(const OptionInfo& option, std::optional<std::string>& field) = 0;
  virtual void flag(const OptionInfo& option, bool& field) = 0;
};

// What the config file's token-env or token-command gave an account: the
// token, or why there is none. Either takes the place of the service's own
// discovery, so no other token is looked for.
struct ConfiguredToken {
  std::string origin;                    // "token-env NAME" or "token-command"
  std::optional<std::string> token = {}; // never empty when present
  std::string problem = {};              // when no token: "NAME is not set", …
};

// The options of one account, of its service's own type.
using Settings = std::any;

// One service as the command line and the config file know it.
class Service {
public:
  virtual ~Service() = default;

  // The sub-command and the config file's `type`.
  virtual const std::string& command() const = 0;
  // What the report header names the source.
  virtual const std::string& source_name() const = 0;
  virtual const std::string& help() const = 0;
  // The positional argument's name and help.
  virtual const std::string& user_name() const = 0;
  virtual const std::string& user_help() const = 0;
  // Whether one report may be of several users, each item once.
  virtual bool several_users() const = 0;
  // Whether token-env and token-command make sense in a file.
  virtual bool takes_token() const = 0;
  // The options, in help order.
  virtual const std::vector<OptionInfo>& options() const = 0;
  // The sections its reports hold, in report order.
  virtual const std::vector<SectionInfo>& sections() const = 0;

  // The options of an account that sets none.
  virtual Settings default_settings() const = 0;
  // Shows `visitor` every option with its field in `settings`.
  virtual void visit(Settings& settings, OptionVisitor& visitor) const = 0;
  // Hands the configured token to the settings; only for a service that
  // takes one.
  virtual void use_token(Settings& settings, const ConfiguredToken& token) const = 0;
  // `prompt` is where a source that must ask the person something (a
  // first sign-in) writes to them.
  virtual std::unique_ptr<ActivitySource> make_source(const Settings& settings,
                                                      std::ostream& prompt) const = 0;
  // The address of the service an account of `settings` asks (its instance
  // or API root); empty when the service names none.
  virtual std::string address(const Settings& settings) const = 0;
};

// The services a run knows, in sub-command order.
using ServiceList = std::vector<const Service*>;

// The service whose sub-command is `command`; nothing when none is.
const Service* find_service(const ServiceList& services, std::string_view command);

// The section names of all `services`, each once, in the order they first come.
std::vector<std::string> section_names(const ServiceList& services);

} // namespace plovrin::sources
