// The invite code: what it holds comes back, a mistyped code is never joined, and what is not
// a code is left to be read as a host.
#include <gtest/gtest.h>

#include <string>

#include "net/invite_code.h"
#include "net/protocol.h"

namespace {

// The 32 symbols leave out I, L, O and U, so each one stands for five bits. The typo test tries
// them all at every position.
constexpr const char* kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

struct Place {
    std::uint32_t address;
    std::uint16_t port;
};

// The all-ones row and the zero address with port 1 sit at the ends of the range, where a lost or
// shifted bit would show. Port 0 is not among them; JoinTargets expects it to be refused.
constexpr Place kPlaces[] = {
    {0xCB007107, 28760},                                                          // 203.0.113.7
    {0xFFFFFFFF, 65535}, {0x00000000, 1}, {0x01020304, 28761}, {0xAC200001, 80},  // 172.32.0.1
};

// Every symbol position of a code, hyphens skipped.
std::vector<std::size_t> symbolPositions(const std::string& code) {
    // The indexes count the hyphens, so they can be used on the code itself. Neighbours here may
    // be two characters apart: 3 and 5 lie either side of the hyphen at 4.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] != '-') at.push_back(i);
    }
    return at;
}

TEST(InviteCode, HoldsTheAddressAndPort) {
    for (const Place& p : kPlaces) {
        const std::string code = inviteCode(p.address, p.port);
        SCOPED_TRACE(code);
        // Stops the test on a wrong length, before the fixed indexes 4 and 9 are read.
        ASSERT_EQ(code.size(), kInviteLength);
        EXPECT_EQ(code[4], '-');
        EXPECT_EQ(code[9], '-');
        std::uint32_t address = 0;
        std::uint16_t port = 0;
        ASSERT_EQ(readInviteCode(code, address, port), InviteReading::Read);
        EXPECT_EQ(address, p.address);
        EXPECT_EQ(port, p.port);
    }
}

TEST(InviteCode, EveryMistypedSymbolAndEverySwapIsTold) {
    for (const Place& p : kPlaces) {
        const std::string code = inviteCode(p.address, p.port);
        const std::vector<std::size_t> at = symbolPositions(code);
        std::uint32_t address = 0;
        std::uint16_t port = 0;
        for (std::size_t i : at) {
            for (const char* s = kAlphabet; *s != '\0'; ++s) {
                // Putting the same symbol back gives the valid code again, which would rightly
                // read as Read.
                if (*s == code[i]) continue;
                std::string typo = code;
                typo[i] = *s;
                EXPECT_EQ(readInviteCode(typo, address, port), InviteReading::Mistyped) << typo;
            }
        }
        // Neighbours swapped, across a hyphen too.
        for (std::size_t k = 0; k + 1 < at.size(); ++k) {
            // Swapping two equal symbols changes nothing, so there is no mistake to tell.
            if (code[at[k]] == code[at[k + 1]]) continue;
            std::string swapped = code;
            std::swap(swapped[at[k]], swapped[at[k + 1]]);
            EXPECT_EQ(readInviteCode(swapped, address, port), InviteReading::Mistyped) << swapped;
        }
    }
}

TEST(InviteCode, ReadsAsWrittenByHand) {
    const std::string code = inviteCode(0xCB007107, 28760);
    std::string lower;
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char first.
    for (char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    ASSERT_EQ(readInviteCode(lower, address, port), InviteReading::Read);
    EXPECT_EQ(address, 0xCB007107u);
    // The letters taken for digits: a code holding 0 and 1 read with O and l.
    const std::string zeros = inviteCode(0x00000000, 1);
    std::string letters = zeros;
    for (char& c : letters) {
        if (c == '0') c = 'O';
        if (c == '1') c = 'l';
    }
    // Makes sure the code really held a 0 or a 1; without a replaced symbol the next read would
    // prove nothing about O and l.
    ASSERT_NE(letters, zeros);
    ASSERT_EQ(readInviteCode(letters, address, port), InviteReading::Read);
    EXPECT_EQ(port, 1);
}

TEST(InviteCode, DottedAddresses) {
    // In rows that are not valid the address is only a filler and is never compared.
    struct Case {
        const char* text;
        bool valid;
        std::uint32_t address;
    };
    const Case cases[] = {
        {"203.0.113.7", true, 0xCB007107},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFF},
        {"256.0.0.1", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {"1.2.3.4 ", false, 0},
        {"1..3.4", false, 0},
        {"+1.2.3.4", false, 0},
        {"0001.2.3.4", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t address = 0;
        ASSERT_EQ(readDottedAddress(c.text, address), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(address, c.address) << c.text;
        }
    }
}

// Read covers plain host names as well as codes. Host and port count only in rows with that
// reading.
struct TargetCase {
    const char* text;
    InviteReading reading;
    const char* host;
    std::uint16_t port;
};

TEST(InviteCode, JoinTargets) {
    const std::string code = inviteCode(0xCB007107, 28760);
    // The first row borrows its text from the string above, which must stay alive and unchanged
    // while the table is used.
    const TargetCase cases[] = {
        {code.c_str(), InviteReading::Read, "203.0.113.7", 28760},
        {"arena-pc", InviteReading::Read, "arena-pc", kDefaultPort},
        {"192.168.1.20:4000", InviteReading::Read, "192.168.1.20", 4000},
        // Of a code's shape but with a U, which no code holds: a host name.
        {"ABCD-EFGH-JKU", InviteReading::Read, "ABCD-EFGH-JKU", kDefaultPort},
        // Not of a code's shape: hyphens elsewhere, a symbol more or less.
        {"ABC-DEFGH-JKM", InviteReading::Read, "ABC-DEFGH-JKM", kDefaultPort},
        {"ABCD-EFGH-JKMN", InviteReading::Read, "ABCD-EFGH-JKMN", kDefaultPort},
        // Of a code's shape, its check wrong.
        {"ZZZZ-ZZZZ-ZZZ", InviteReading::Mistyped, "", 0},
        {"", InviteReading::NotACode, "", 0},
        {"host:0", InviteReading::NotACode, "", 0},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string host;
        std::uint16_t port = 0;
        ASSERT_EQ(readJoinTarget(c.text, host, port), c.reading);
        // A refused target has no host or port to compare, so what the call leaves in them is not
        // tested.
        if (c.reading != InviteReading::Read) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

}  // namespace
