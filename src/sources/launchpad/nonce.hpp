#pragma once

#include <random>
#include <string>

namespace plovrin::sources::launchpad {

// The nonces of one client's requests. The system's random source is read
// once, to seed a generator: reading it for every request costs more than the
// request's own work.
class NonceSource {
public:
  NonceSource();

  // Twenty random decimal digits.
  std::string next();

private:
  std::mt19937_64 engine_;
};

} // namespace plovrin::sources::launchpad
