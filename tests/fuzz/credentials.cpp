// The Launchpad credentials file: any file content gives the stored token,
// nothing (for an empty file) or a CredentialsError; a token that is read
// holds storable values only and is written and read back unchanged. Values
// that the writer accepts read back as they were; values it refuses leave no
// file behind.
#include <fuzz/check.hpp>
#include <model/failure.hpp>
#include <sources/launchpad/credentials.hpp>
#include <util/text.hpp>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace plovrin;
using namespace plovrin::sources::launchpad;
using plovrin::fuzz::require;

namespace fs = std::filesystem;

// A private directory for the files of this process, removed when it ends.
struct ScratchDirectory {
  fs::path path;

  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "plovrin-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
    path = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
};

const fs::path& scratch() {
  static const ScratchDirectory directory;
  return directory.path;
}

bool same(const AccessToken& a, const AccessToken& b) {
  return a.consumer_key == b.consumer_key && a.token == b.token && a.secret == b.secret;
}

// The stored token, nothing, or nothing after a CredentialsError.
std::optional<AccessToken> load(const fs::path& path, bool& refused) {
  refused = false;
  try {
    return load_credentials(path);
  } catch (const Failure& failure) {
    require(failure.kind() == "CredentialsError", "a bad file is a CredentialsError");
    refused = true;
  }
  return std::nullopt;
}

void require_reads_back(const AccessToken& access) {
  const fs::path written = scratch() / "written.ini";
  save_credentials(written, access);
  bool refused = false;
  const auto again = load(written, refused);
  require(again && same(*again, access), "what is written reads back unchanged");
}

void check_reader(std::string_view content) {
  const fs::path path = scratch() / "given.ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  bool refused = false;
  const auto access = load(path, refused);
  if (!access) {
    require(refused || util::trim(content).empty(), "only an empty file holds no token");
    return;
  }
  require(!access->token.empty(), "a token that is read is not empty");
  require(is_storable_credential(access->consumer_key) && is_storable_credential(access->token) &&
              is_storable_credential(access->secret),
          "every value read could have been stored");
  require_reads_back(*access);
}

// The first two bytes cut the consumer key and the token from the rest,
// which is the secret.
AccessToken access_from(std::string_view input) {
  std::array<std::size_t, 2> lengths{};
  for (std::size_t& length : lengths) {
    length = input.empty() ? 0 : static_cast<unsigned char>(input.front()) % 32;
    input.remove_prefix(input.empty() ? 0 : 1);
  }
  const std::string_view key = input.substr(0, lengths[0]);
  input.remove_prefix(key.size());
  const std::string_view token = input.substr(0, lengths[1]);
  input.remove_prefix(token.size());
  return AccessToken{std::string(key), std::string(token), std::string(input)};
}

void check_writer(std::string_view input) {
  const AccessToken access = access_from(input);
  const fs::path path = scratch() / "written.ini";
  fs::remove(path);
  try {
    save_credentials(path, access);
  } catch (const Failure& failure) {
    require(failure.kind() == "CredentialsError", "a refused value is a CredentialsError");
    require(!fs::exists(path), "a refused value leaves no file");
    return;
  }
  bool refused = false;
  const auto loaded = load(path, refused);
  require(loaded && same(*loaded, access), "every value the writer accepts reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_reader(input);
  check_writer(input);
  return 0;
}
