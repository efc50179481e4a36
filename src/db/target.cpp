#include <db/errors.hpp>
#include <db/target.hpp>

#include <libpq-fe.h>

#include <memory>

namespace plovrin::db {

namespace {

struct OptionsFree {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

} // namespace

Target read_target(std::string_view address) {
  char* problem = nullptr;
  const std::unique_ptr<PQconninfoOption, OptionsFree> options(
      PQconninfoParse(std::string(address).c_str(), &problem));
  if (!options) {
    // libpq's reason may quote the address, password and all.
    PQfreemem(problem);
    throw ConnectFailure("the database address is not a valid PostgreSQL connection address");
  }
  Target target;
  for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
    if (option->val == nullptr) {
      continue;
    }
    const std::string_view keyword = option->keyword;
    // The address only when no name is given.
    if (keyword == "host" || (keyword == "hostaddr" && target.host.empty())) {
      target.host = option->val;
    } else if (keyword == "port") {
      target.port = option->val;
    } else if (keyword == "dbname") {
      target.database = option->val;
    } else if (keyword == "user") {
      target.user = option->val;
    } else if (keyword == "password") {
      target.password = option->val;
    } else if (keyword == "options") {
      target.options = option->val;
    }
  }
  if (target.host.empty()) {
    target.host = "localhost";
  }
  return target;
}

std::string describe(const Target& target) {
  std::string text = "database ";
  text += target.database.empty() ? std::string("(default)") : "\"" + target.database + "\"";
  text += " on " + target.host;
  if (!target.port.empty()) {
    text += " port " + target.port;
  }
  return text;
}

std::string public_address(const Target& target) {
  std::string text = "postgresql://" + target.host;
  if (!target.port.empty()) {
    text += ":" + target.port;
  }
  return text + "/" + target.database;
}

std::string without_password(std::string text, const Target& target) {
  if (target.password.empty() || target.password == target.user) {
    return text;
  }
  for (auto at = text.find(target.password); at != std::string::npos;
       at = text.find(target.password, at + 3)) {
    text.replace(at, target.password.size(), "***");
  }
  return text;
}

} // namespace plovrin::db
