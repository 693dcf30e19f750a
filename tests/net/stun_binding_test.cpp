// The STUN query's messages: the request as a server reads it, and which answers are taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/stun_binding.h"

namespace {

// Twelve different bytes, so a transaction copied out of order or to the wrong offset cannot pass.
// `answer` puts them in bytes 8 to 19 of each message, and the same array is what `readStunAnswer`
// is told to expect.
constexpr std::uint8_t kTransaction[kStunTransactionBytes] = {1, 2, 3, 4,  5,  6,
                                                              7, 8, 9, 10, 11, 12};

// A Binding success answer to kTransaction holding `attributes` (each already padded).
std::vector<std::uint8_t> answer(const std::vector<std::uint8_t>& attributes) {
    // The length field is big-endian and counts the attributes only, not the 20 header bytes:
    // `kXored` alone gives 0x00, 0x0C. The last four bytes are STUN's magic cookie, 0x2112A442.
    const std::uint8_t header[] = {0x01,
                                   0x01,
                                   static_cast<std::uint8_t>(attributes.size() >> 8),
                                   static_cast<std::uint8_t>(attributes.size()),
                                   0x21,
                                   0x12,
                                   0xA4,
                                   0x42};
    // Attributes start at byte 20. The offsets patched in the refusal cases below count on this
    // layout.
    std::vector<std::uint8_t> bytes(std::begin(header), std::end(header));
    for (std::uint8_t b : kTransaction) bytes.push_back(b);
    for (std::uint8_t b : attributes) bytes.push_back(b);
    return bytes;
}

// 172.32.0.1:28760 as XOR-MAPPED-ADDRESS (port ^ 0x2112, address ^ 0x2112A442) and as
// MAPPED-ADDRESS, and 203.0.113.7:4000 as MAPPED-ADDRESS.
const std::vector<std::uint8_t> kXored = {0x00, 0x20, 0x00, 0x08, 0x00, 0x01,
                                          0x51, 0x4A, 0x8D, 0x32, 0xA4, 0x43};
// A different endpoint from `kXored`, so that when both are present the result shows which one was
// used. 0x0FA0 is 4000.
const std::vector<std::uint8_t> kPlain = {0x00, 0x01, 0x00, 0x08, 0x00, 0x01,
                                          0x0F, 0xA0, 0xCB, 0x00, 0x71, 0x07};
// SOFTWARE with three bytes of text and one of padding: skipped.
const std::vector<std::uint8_t> kSoftware = {0x80, 0x22, 0x00, 0x03, 'a', 'b', 'c', 0x00};

// Nothing is padded here: each part must already be a multiple of four bytes long. The order of
// the parts is kept, which the cases with both address forms need.
std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(StunMessage, TheRequestIsABindingRequestOfItsTransaction) {
    // The buffer holds a bare header, since the request has no attributes and so a length of zero.
    std::uint8_t request[kStunHeaderBytes];
    writeStunRequest(kTransaction, request);
    const std::uint8_t header[] = {0x00, 0x01, 0x00, 0x00, 0x21, 0x12, 0xA4, 0x42};
    EXPECT_TRUE(std::equal(header, header + 8, request));
    EXPECT_TRUE(std::equal(kTransaction, kTransaction + kStunTransactionBytes, request + 8));
}

TEST(StunMessage, AnswersTakenAndRefused) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool taken;
        std::uint32_t address;
        std::uint16_t port;
    };
    std::vector<std::uint8_t> otherTransaction = answer(kXored);
    // Byte 19 is the last of the transaction, so a comparison that stops early would take this
    // answer.
    otherTransaction[19] ^= 1;
    std::vector<std::uint8_t> error = answer(kXored);
    // The type goes from 0x0101 to 0x0111, a Binding error. The address inside is still readable,
    // so the type alone must refuse it.
    error[1] = 0x11;
    std::vector<std::uint8_t> longer = answer(kXored);
    // The header still says 12 bytes of attributes, and 13 follow.
    longer.push_back(0);
    std::vector<std::uint8_t> overrun = answer(kXored);
    overrun[23] = 0x0C;  // the attribute says 12 bytes, 8 are there
    std::vector<std::uint8_t> cut = answer(kXored);
    cut.resize(kStunHeaderBytes - 1);
    std::vector<std::uint8_t> ipv6 = answer(kXored);
    // The first attribute's family byte: 0x01 is IPv4, 0x02 is IPv6. Its length stays 8.
    ipv6[25] = 0x02;
    const Case cases[] = {
        {"XOR-MAPPED-ADDRESS", answer(kXored), true, 0xAC200001, 28760},
        {"MAPPED-ADDRESS", answer(kPlain), true, 0xCB007107, 4000},
        {"the XOR form wins either way round", answer(joined({kPlain, kXored})), true, 0xAC200001,
         28760},
        {"the XOR form wins, first", answer(joined({kXored, kPlain})), true, 0xAC200001, 28760},
        {"other attributes skipped", answer(joined({kSoftware, kXored})), true, 0xAC200001, 28760},
        {"no address", answer(kSoftware), false, 0, 0},
        {"another transaction", otherTransaction, false, 0, 0},
        {"an error answer", error, false, 0, 0},
        {"a length that does not add up", longer, false, 0, 0},
        {"an attribute past the end", overrun, false, 0, 0},
        {"an IPv6 address only", ipv6, false, 0, 0},
        {"a header cut short", cut, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so an address left by the case before cannot satisfy this one.
        std::uint32_t address = 0;
        std::uint16_t port = 0;
        ASSERT_EQ(readStunAnswer(c.bytes.data(), c.bytes.size(), kTransaction, address, port),
                  c.taken)
            << c.what;
        // After a refusal the two outputs are not checked, so callers can rely on them only when
        // the result is true.
        if (c.taken) {
            EXPECT_EQ(address, c.address) << c.what;
            EXPECT_EQ(port, c.port) << c.what;
        }
    }
}

}  // namespace
