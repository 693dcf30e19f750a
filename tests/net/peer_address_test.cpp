// Reading where to play: ports and HOST[:PORT].
#include <gtest/gtest.h>

#include "net/peer_address.h"
#include "net/protocol.h"

namespace {

// For a refused text only `valid` counts; the host and port given with it are never compared.
struct AddressCase {
    const char* text;
    bool valid;
    const char* host;
    std::uint16_t port;
};

// An IPv6 address needs brackets to carry a port; without them, all of "::1" is the host. Ports
// 65535 and 65536 mark the upper limit from both sides.
constexpr AddressCase kAddresses[] = {
    {"localhost", true, "localhost", kDefaultPort},
    {"127.0.0.1:4000", true, "127.0.0.1", 4000},
    {"[::1]:65535", true, "::1", 65535},
    {"[::1]", true, "::1", kDefaultPort},
    {"::1", true, "::1", kDefaultPort},
    {"example.org:", false, "", 0},
    {"example.org:0", false, "", 0},
    {"example.org:65536", false, "", 0},
    {"example.org:12x", false, "", 0},
    {":4000", false, "", 0},
    {"", false, "", 0},
    {"[::1", false, "", 0},
    {"[::1]4000", false, "", 0},
};

TEST(PeerAddress, HostAndPort) {
    for (const AddressCase& c : kAddresses) {
        SCOPED_TRACE(c.text);
        std::string host;
        std::uint16_t port = 0;
        ASSERT_EQ(readHostAndPort(c.text, host, port), c.valid);
        // What a refused text leaves in the outputs is not tested.
        if (!c.valid) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(PeerAddress, PortsAreOneTo65535InDecimal) {
    std::uint16_t port = 0;
    EXPECT_TRUE(readPort("28760", port));
    EXPECT_EQ(port, 28760);
    // Signs, spaces and a hex prefix are listed because the C library's number parsing can accept
    // them.
    for (const char* bad : {"0", "65536", "-1", "+5", " 5", "5 ", "0x10", ""}) {
        EXPECT_FALSE(readPort(bad, port)) << bad;
    }
}

}  // namespace
