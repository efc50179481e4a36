#include <sources/launchpad/nonce.hpp>

#include <array>

namespace plovrin::sources::launchpad {

namespace {

std::mt19937_64 seeded_engine() {
  std::random_device entropy;
  std::array<std::random_device::result_type, 4> words{};
  for (auto& word : words) {
    word = entropy();
  }
  std::seed_seq seed(words.begin(), words.end());
  return std::mt19937_64(seed);
}

} // namespace

NonceSource::NonceSource() : engine_(seeded_engine()) {}

std::string NonceSource::next() {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string nonce;
  for (int i = 0; i < 20; ++i) {
    nonce += static_cast<char>('0' + digit(engine_));
  }
  return nonce;
}

} // namespace plovrin::sources::launchpad
