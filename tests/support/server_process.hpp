#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::testing {

// The user a server of the tests runs as, when not the tests' own.
struct ServerUser {
  uid_t uid = 0;
  gid_t gid = 0;
};

// Starts the program `args[0]` (a full path) with the rest of `args`, as
// `user` when given, its output appended to `log`; the kernel sends it
// `death_signal` should the test program die first.
pid_t spawn_server(const std::vector<std::string>& args,
                   const std::optional<ServerUser>& user,
                   const std::filesystem::path& log,
                   int death_signal);

} // namespace plovrin::testing
