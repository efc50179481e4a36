#pragma once

#include <string>
#include <string_view>

namespace plovrin::db {

// What a connection address (a postgresql:// URI or "key=value" words) names,
// as far as messages may show it: never its password.
struct Target {
  std::string host;     // a host name, an address or a socket folder; "localhost" when none
  std::string port;     // empty when the address names none
  std::string database; // empty when the address names none (the user's name is taken)
  std::string user;     // empty when the address names none
  std::string password; // to keep out of any message; empty when none
  std::string options;  // server settings ("-c name=value…") the address gives; empty when none
};

// The parts of `address`; a ConnectFailure for one libpq cannot read, whose
// message repeats nothing of it.
Target read_target(std::string_view address);

// "database "udd" on udd-mirror.debian.net": how failures name the target.
std::string describe(const Target& target);

// "postgresql://udd-mirror.debian.net/udd": the address without user and
// password, for reports that name where their data came from.
std::string public_address(const Target& target);

// `text` with every occurrence of the target's password replaced by "***",
// for server messages that might repeat it. A password that is the user's
// name (a guest login) is no secret that the messages' names could give away.
std::string without_password(std::string text, const Target& target);

} // namespace plovrin::db
