/*
 * Checks that each TransportKind maps to a fixed name, and that TransportError reports both the
 * kind and its name next to its message. The NAMES table is shared by both tests and lists the
 * kinds in enum order.
 */
#include <net/errors.hpp>
#include <net/transport_kind.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace plovrin::net {
namespace {

// The names end up in warning lines, so each must stay as it is.
const std::vector<std::pair<TransportKind, std::string>> NAMES{
    {TransportKind::ConnectError, "ConnectError"},
    {TransportKind::ConnectTimeout, "ConnectTimeout"},
    {TransportKind::ReadTimeout, "ReadTimeout"},
    {TransportKind::TLSError, "TLSError"},
    {TransportKind::NameResolutionError, "NameResolutionError"},
    {TransportKind::ResponseTooLarge, "ResponseTooLarge"},
    {TransportKind::InvalidURL, "InvalidURL"},
    {TransportKind::RemoteProtocolError, "RemoteProtocolError"},
    {TransportKind::ReadError, "ReadError"},
    {TransportKind::WriteError, "WriteError"},
    {TransportKind::IncompleteRead, "IncompleteRead"},
    {TransportKind::DecodingError, "DecodingError"},
    {TransportKind::Other, "TransportError"},
};

TEST(TransportKind, EveryKindKeepsItsName) {
  // Other is the last kind, so the table holds them all.
  ASSERT_EQ(NAMES.size(), static_cast<std::size_t>(TransportKind::Other) + 1);
  // Index i must hold the kind whose underlying value is i, so the table order follows the enum
  // and no kind appears twice.
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    const auto& [kind, name] = NAMES[i];
    SCOPED_TRACE(name);
    EXPECT_EQ(kind, static_cast<TransportKind>(i));
    EXPECT_EQ(kind_name(kind), name);
  }
}

TEST(TransportKind, TransportErrorCarriesItsKindAndItsName) {
  for (const auto& [kind, name] : NAMES) {
    SCOPED_TRACE(name);
    // Going by the table, kind() returns the name, which is "TransportError" for Other, while
    // what() keeps the message exactly as given.
    const TransportError error(kind, "connection refused");
    EXPECT_EQ(error.transport_kind(), kind);
    EXPECT_EQ(error.kind(), name);
    EXPECT_EQ(std::string(error.what()), "connection refused");
  }
}

} // namespace
} // namespace plovrin::net
