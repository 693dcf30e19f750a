// The relay's protocol: STUN messages read strictly and written so they read back with their
// integrity, the long-term key, ChannelData, and the TURN client's answers to a server: the
// credentials asked for, a forged or tampered answer ignored, a nonce gone stale, a refusal and
// a silence said in plain words, and datagrams framed for their peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/relay_link.h"
#include "net/stun_message.h"
#include "net/turn_client.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// An array without a terminating zero, so `sizeof` is the realm's exact length. The key and the
// server's error answers both use it; if they differed, the client's integrity would not match the
// key made here.
constexpr std::uint8_t kRealm[] = {'a', 'r', 'e', 'n', 'a', '.', 't', 'e', 's', 't'};

// Makes the key on the server's side of the test, apart from the client's own. User and realm are
// fixed, so a different password is how a test gets a wrong key. The user must stay the one given
// to `startTurn`.
void longTermKey(const char* password, std::uint8_t (&key)[16]) {
    stunLongTermKey("arena", 5, kRealm, sizeof kRealm, password, std::strlen(password), key);
}

Bytes written(const StunWriter& w) {
    return Bytes(w.bytes, w.bytes + w.size);
}

// Checked against fixed bytes because the other tests make the key with the same function on both
// sides, and would agree even on a wrongly made one. The standard's input is user, realm and
// password joined by colons.
TEST(StunMessage, TheLongTermKeyIsMd5OfUserRealmAndPassword) {
    std::uint8_t key[16];
    longTermKey("match-password", key);
    const std::uint8_t expected[16] = {0xc4, 0xb8, 0xa0, 0xc6, 0x04, 0x2c, 0xf8, 0x4a,
                                       0x71, 0xaf, 0x0f, 0x3b, 0x44, 0xb6, 0xe2, 0xae};
    EXPECT_EQ(0, std::memcmp(key, expected, sizeof key));
}

// An Allocate success as a server writes it, sealed with `key` (null: unsealed).
Bytes allocateSuccess(const StunTransaction& id, const std::uint8_t (*key)[16]) {
    // The order matters: `beginStun` comes first and `sealStun` last, because the integrity covers
    // what was written before it. The relayed address is the first attribute, so its value starts
    // at byte 24, after the 20-byte header and 4 bytes of type and length.
    StunWriter w;
    beginStun(w, StunMethod::Allocate, StunClass::Success, id);
    addStunAddress(w, StunAttribute::XorRelayedAddress, {0x64400001, 49160});
    addStunAddress(w, StunAttribute::XorMappedAddress, {0x64400102, 61000});
    addStunNumber(w, StunAttribute::Lifetime, 600);
    const char software[] = "a server";
    // Types from 0x8000 up may be skipped by a reader that does not know them, so this one must
    // not spoil the message. The size leaves out the string's terminating zero.
    addStunAttribute(w, static_cast<StunAttribute>(0x8022), software, sizeof software - 1);
    sealStun(w, key);
    return written(w);
}

TEST(StunMessage, WhatIsWrittenReadsBackWithItsIntegrity) {
    std::uint8_t key[16];
    longTermKey("match-password", key);
    const StunTransaction id = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    const Bytes bytes = allocateSuccess(id, &key);
    StunMessage m;
    ASSERT_TRUE(readStunMessage(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.method, StunMethod::Allocate);
    EXPECT_EQ(m.kind, StunClass::Success);
    EXPECT_EQ(0, std::memcmp(m.transaction.bytes, id.bytes, sizeof id.bytes));
    EXPECT_TRUE(m.hasRelayed && m.hasMapped && m.hasLifetime);
    EXPECT_TRUE((m.relayed == StunAddress{0x64400001, 49160}));
    EXPECT_TRUE((m.mapped == StunAddress{0x64400102, 61000}));
    EXPECT_EQ(m.lifetimeSeconds, 600u);
    EXPECT_TRUE(stunIntegrityHolds(bytes.data(), m, key));

    // Same user and realm, so the password is the one difference between the keys.
    std::uint8_t other[16];
    longTermKey("another-password", other);
    EXPECT_FALSE(stunIntegrityHolds(bytes.data(), m, other)) << "made with another key";
    Bytes tampered = bytes;
    tampered[30] ^= 1;  // inside XOR-RELAYED-ADDRESS
    // The changed message must still read: its framing is intact, and reading does not check the
    // integrity. A caller has to ask `stunIntegrityHolds` itself before it relies on what was
    // read.
    ASSERT_TRUE(readStunMessage(tampered.data(), tampered.size(), m));
    EXPECT_FALSE(stunIntegrityHolds(tampered.data(), m, key)) << "a changed address";
}

TEST(StunMessage, AnythingMalformedIsRefused) {
    const StunTransaction id = {{9}};
    const Bytes good = allocateSuccess(id, nullptr);
    StunMessage m;
    // The unchanged message has to be accepted first, otherwise the cases made from it could be
    // refused for some other reason than the one they name.
    ASSERT_TRUE(readStunMessage(good.data(), good.size(), m));
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Works on a copy, so each case differs from `good` in one byte only.
    auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    // A correctly framed success with one attribute, so what is refused is that attribute's type,
    // size or content. Its header is at bytes 20 to 23 and its value starts at 24.
    auto withAttribute = [&](std::uint16_t type, Bytes value) {
        StunWriter w;
        beginStun(w, StunMethod::Allocate, StunClass::Success, id);
        addStunAttribute(w, static_cast<StunAttribute>(type), value.data(), value.size());
        sealStun(w, nullptr);
        return written(w);
    };
    Bytes pastTheEnd = withAttribute(0x8022, Bytes(4));
    // Four bytes are there; a length of 40 would take the value on to byte 64.
    pastTheEnd[23] = 40;  // the attribute's length
    Bytes errorWithout;
    {
        StunWriter w;
        beginStun(w, StunMethod::Allocate, StunClass::Error, id);
        sealStun(w, nullptr);
        errorWithout = written(w);
    }
    // Well formed apart from its direction: a client has no use for requests, so the reader
    // refuses the class itself.
    Bytes request;
    {
        StunWriter w;
        beginStun(w, StunMethod::Allocate, StunClass::Request, id);
        sealStun(w, nullptr);
        request = written(w);
    }
    // Some values behind the names: 0x7001 lies below 0x8000, where an attribute the reader does
    // not know must make it refuse the message. The error value {0, 0, 2, 0} means 2 * 100 + 0 =
    // 200, under the lowest code allowed. The realm is one byte longer than `kMaxStunText`.
    const Case cases[] = {
        {"empty", {}},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 19)},
        {"cut inside an attribute", Bytes(good.begin(), good.end() - 4)},
        {"a longer length than the datagram", changed(3, good[3] + 4)},
        {"a length not a multiple of four", changed(3, good[3] + 1)},
        {"a wrong magic cookie", changed(4, 0x22)},
        {"the top bits of the type set", changed(0, good[0] | 0x80)},
        {"an unknown method", changed(1, 0x0A | 0x00)},
        {"a request from the server", request},
        {"an error without its code", errorWithout},
        {"an attribute running past the end", pastTheEnd},
        {"an unknown attribute that must be understood", withAttribute(0x7001, Bytes(4))},
        {"an IPv6 relayed address",
         withAttribute(0x0016, {0, 2,  1,  2,  1,  2,  3,  4,  5,  6,  7,  8,
                                9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
        {"an address of the wrong size", withAttribute(0x0016, Bytes(12))},
        {"a lifetime of two bytes", withAttribute(0x000D, Bytes(2))},
        {"an integrity of the wrong size", withAttribute(0x0008, Bytes(16))},
        {"an error code outside 300..699", withAttribute(0x0009, {0, 0, 2, 0})},
        {"an over-long realm", withAttribute(0x0014, Bytes(kMaxStunText + 1, 'r'))},
    };
    for (const Case& c : cases) {
        // The empty case passes size 0 with a pointer that may be null, so the size has to be
        // looked at before any byte. `m` is shared by the cases and is not looked at after a
        // refusal.
        EXPECT_FALSE(readStunMessage(c.bytes.data(), c.bytes.size(), m)) << c.what;
    }
}

TEST(StunMessage, ChannelDataIsFramedForItsChannel) {
    const std::uint8_t payload[] = {1, 2, 3, 4, 5};
    std::uint8_t framed[kMaxStunBytes];
    const std::size_t size = writeChannelData(0x4001, payload, sizeof payload, framed);
    // The size returned is header plus payload, 5 bytes here, with no padding added by the writer.
    ASSERT_EQ(size, sizeof payload + kChannelHeaderBytes);
    ASSERT_TRUE(isChannelData(framed, size));
    std::uint16_t channel = 0;
    const std::uint8_t* read = nullptr;
    std::size_t readSize = 0;
    ASSERT_TRUE(readChannelData(framed, size, channel, read, readSize));
    EXPECT_EQ(channel, 0x4001);
    EXPECT_EQ(Bytes(read, read + readSize), Bytes(payload, payload + sizeof payload));
    // Padding after the payload is allowed; a length past the datagram or a channel out of
    // range is not.
    framed[size] = 0;
    // One byte more than the header's length asks for is taken as padding. One byte less leaves 4
    // of the 5 declared bytes, which is refused.
    EXPECT_TRUE(readChannelData(framed, size + 1, channel, read, readSize));
    EXPECT_FALSE(readChannelData(framed, size - 1, channel, read, readSize));
    // The channel becomes 0x5001 while the length stays right, so only the range check can refuse
    // it.
    framed[0] = 0x50;
    EXPECT_FALSE(readChannelData(framed, size, channel, read, readSize));
}

TEST(RelayAddress, OnlyTurnAddressesAreRead) {
    struct Case {
        const char* text;
        bool read;
        const char* host;
        std::uint16_t port;
    };
    // A missing port gives the default, but a colon with nothing after it is an error. Ports 0 and
    // 65536 are the values just outside the valid range; 65536 would wrap to 0 if it were narrowed
    // to 16 bits before the check.
    const Case cases[] = {
        {"turn:relay.example:3479", true, "relay.example", 3479},
        {"turn:203.0.113.5", true, "203.0.113.5", kDefaultRelayPort},
        {"turns:relay.example:5349", false, "", 0},
        {"relay.example:3478", false, "", 0},
        {"turn:", false, "", 0},
        {"turn:relay.example:", false, "", 0},
        {"turn:relay.example:0", false, "", 0},
        {"turn:relay.example:65536", false, "", 0},
        {"turn:user:pass@relay.example:3478", false, "", 0},
    };
    for (const Case& c : cases) {
        // Host and port start with values that no case contains, so the checks below also show
        // that a refused text leaves both untouched.
        RelayConfig config = {"before", 1, "", ""};
        EXPECT_EQ(readRelayAddress(c.text, config), c.read) << c.text;
        EXPECT_EQ(config.host, c.read ? c.host : "before") << c.text;
        EXPECT_EQ(config.port, c.read ? c.port : 1) << c.text;
    }
}

// The client under test talks to this: what it sent, and what it passed on to the local side.
std::vector<Bytes> sentToServer;
std::vector<Bytes> passedOn;

// A free function cannot reach the fixture, so the bytes go to a list at namespace scope, which
// `SetUp` empties for each test. The bytes are copied, so the record does not depend on the
// client's buffer.
void recordSent(const std::uint8_t* bytes, std::size_t size) {
    sentToServer.emplace_back(bytes, bytes + size);
}

// The number given first is dropped: the tests check what was passed on, not for which peer.
void recordPassedOn(std::int32_t, const std::uint8_t* bytes, std::size_t size) {
    passedOn.emplace_back(bytes, bytes + size);
}

// Plays the server by hand. A test reads the client's newest request with `lastSent`, builds an
// answer carrying that request's transaction, and feeds it in with `answer`, which may make the
// client send again. No socket or real clock is involved: time is whatever `now` the test passes.
class TurnClientTest : public ::testing::Test {
   protected:
    // The callbacks are set before `startTurn`, which sends the first request at once. One test
    // also calls this by hand for each of its cases, so `startTurn` must bring a client that has
    // already failed back to a fresh start.
    void SetUp() override {
        sentToServer.clear();
        passedOn.clear();
        client.toServer = recordSent;
        client.toLocal = recordPassedOn;
        startTurn(client, "relay.test:3478", "arena", "match-password", 0);
    }

    StunMessage lastSent() {
        StunMessage m{};
        // The client's requests read back as answers would: only the class differs.
        Bytes b = sentToServer.back();
        // Turns a request's type into a success: Allocate goes from 0x0003 to 0x0103. This fits
        // requests only; an indication would turn into an error and is read directly instead.
        b[0] = static_cast<std::uint8_t>(b[0] | 0x01);
        // `EXPECT` rather than `ASSERT`, because gtest's fatal checks cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(readStunMessage(b.data(), b.size(), m));
        return m;
    }

    void answer(const Bytes& bytes, std::uint32_t now = 10) {
        turnReceived(client, bytes.data(), bytes.size(), now);
    }

    // Serves for every refusal, not just 401. The code is split as STUN sends it, into hundreds
    // and the rest: 438 becomes 4 and 38.
    Bytes unauthorized(const StunTransaction& id, std::int32_t code, const char* nonce) {
        StunWriter w;
        beginStun(w, StunMethod::Allocate, StunClass::Error, id);
        const std::uint8_t error[] = {0, 0, static_cast<std::uint8_t>(code / 100),
                                      static_cast<std::uint8_t>(code % 100)};
        addStunAttribute(w, StunAttribute::ErrorCode, error, sizeof error);
        addStunAttribute(w, StunAttribute::Realm, kRealm, sizeof kRealm);
        addStunAttribute(w, StunAttribute::Nonce, nonce, std::strlen(nonce));
        // Unsealed, as a first 401 has to be: the client learns the realm from it and has no key
        // before that. The tests expect the later refusals to be acted on without integrity too.
        sealStun(w, nullptr);
        return written(w);
    }

    // Takes the client to Ready as a server would.
    void allocate() {
        // The 401 makes the client send a second request, so `lastSent` is read again below. A
        // success carrying the first request's transaction would not answer the pending one.
        answer(unauthorized(lastSent().transaction, 401, "nonce-1"));
        std::uint8_t key[16];
        longTermKey("match-password", key);
        answer(allocateSuccess(lastSent().transaction, &key));
        // A failure here leaves only this helper, not the test that called it.
        ASSERT_EQ(client.state, TurnState::Ready) << client.error;
    }

    TurnClient client{};
};

TEST_F(TurnClientTest, AllocatesWithTheCredentialsTheServerAsksFor) {
    ASSERT_EQ(sentToServer.size(), 1u);
    StunMessage first = lastSent();
    EXPECT_EQ(first.method, StunMethod::Allocate);
    EXPECT_FALSE(first.hasIntegrity) << "the first request knows no realm yet";
    allocate();
    // Two requests in all: the bare one, and the one repeated with credentials.
    EXPECT_TRUE(sentToServer.size() == 2 && lastSent().hasIntegrity);
    std::uint8_t key[16];
    longTermKey("match-password", key);
    // Checked over the bytes as they were sent. The integrity covers the message type, which
    // `lastSent` alters in its own copy.
    EXPECT_TRUE(stunIntegrityHolds(sentToServer[1].data(), lastSent(), key));
    EXPECT_TRUE((client.relayed == StunAddress{0x64400001, 49160}));
}

TEST_F(TurnClientTest, AForgedOrUnsealedSuccessIsIgnored) {
    answer(unauthorized(lastSent().transaction, 401, "nonce-1"));
    std::uint8_t wrong[16];
    longTermKey("guessed", wrong);
    // Three successes that must change nothing: sealed with the wrong key, not sealed, and sealed
    // correctly but for a transaction the client never sent.
    answer(allocateSuccess(lastSent().transaction, &wrong));
    answer(allocateSuccess(lastSent().transaction, nullptr));
    const StunTransaction other = {{42}};
    std::uint8_t key[16];
    longTermKey("match-password", key);
    answer(allocateSuccess(other, &key));
    EXPECT_EQ(client.state, TurnState::Allocating);
    // The same request can still be answered properly, so the ignored messages have not used it up
    // or ended the attempt.
    answer(allocateSuccess(lastSent().transaction, &key));
    EXPECT_EQ(client.state, TurnState::Ready);
}

TEST_F(TurnClientTest, RefusalsAndSilenceAreSaidInPlainWords) {
    struct Case {
        std::int32_t secondCode;  // the answer to the request with credentials; 0: none ever
        const char* said;
    };
    const Case cases[] = {
        {401, "The relay server relay.test:3478 refused the user name or password."},
        {486, "The relay server relay.test:3478 has no more relays for this user."},
        {0, "The relay server relay.test:3478 did not answer."},
    };
    for (const Case& c : cases) {
        // Each case needs a new start, since the one before left the client in Failed. For the
        // first case this repeats what gtest has already done.
        SetUp();
        if (c.secondCode != 0) {
            answer(unauthorized(lastSent().transaction, 401, "nonce-1"));
            // The same code means different things by order: the first 401 asks for credentials,
            // while a 401 to a request that had them is a refusal.
            answer(unauthorized(lastSent().transaction, c.secondCode, "nonce-1"));
        } else {
            // Time moves in steps of 50 ms with no answer. The client has to send at least four
            // times and give up by 4000 ms, or the state check below fails.
            for (std::uint32_t now = 0; now <= 4000 && client.state != TurnState::Failed;
                 now += 50) {
                turnTick(client, now);
            }
            EXPECT_GE(sentToServer.size(), 4u) << "sent again while unanswered";
        }
        EXPECT_EQ(client.state, TurnState::Failed);
        EXPECT_EQ(client.error, c.said);
    }
}

TEST_F(TurnClientTest, AStaleNonceIsReplacedOnce) {
    answer(unauthorized(lastSent().transaction, 401, "nonce-1"));
    answer(unauthorized(lastSent().transaction, 438, "nonce-2"));
    ASSERT_EQ(client.state, TurnState::Allocating);
    // The nonce is kept as bytes with a size, so it is compared by that size and not as a
    // terminated string.
    EXPECT_EQ(std::string(client.nonce, client.nonce + client.nonceSize), "nonce-2");
    // The bare request, the one with nonce-1 and the one with nonce-2.
    EXPECT_EQ(sentToServer.size(), 3u);
    // A second 438 ends the attempt. Without that limit the two sides could trade nonces forever.
    answer(unauthorized(lastSent().transaction, 438, "nonce-3"));
    EXPECT_EQ(client.state, TurnState::Failed) << "a server that never takes its own nonce";
}

TEST_F(TurnClientTest, AMatchLongerThanTheLifetimesKeepsItsRelay) {
    allocate();
    turnPermit(client, 0x64400001, 20);
    // Comes after `turnPermit` so that the channel's request is the last one sent, the one
    // answered just below.
    ASSERT_GE(turnPeerSlot(client, {0x64400001, 49200}, 20), 0);
    StunWriter w;
    beginStun(w, StunMethod::ChannelBind, StunClass::Success, lastSent().transaction);
    sealStun(w, &client.key);
    answer(written(w), 30);
    // An hour with every request answered: each kind is sent again well before what it keeps
    // expires on the server (an allocation and a channel after 10 minutes, a permission after 5).
    struct Kept {
        StunMethod method;
        std::uint32_t lifetime;  // milliseconds
        std::uint32_t last;      // when last sent, milliseconds
        std::uint32_t longestGap;
    };
    // The starting times come from the steps above: the allocation was answered at 10, the
    // permission asked for at 20 and the channel confirmed at 30.
    Kept kept[] = {{StunMethod::Refresh, 600000, 10, 0},
                   {StunMethod::CreatePermission, 300000, 20, 0},
                   {StunMethod::ChannelBind, 600000, 30, 0}};
    for (std::uint32_t now = 40; now < 3600 * 1000; now += 100) {
        // Marks where this tick's messages begin, so that earlier ones are not answered twice.
        const std::size_t before = sentToServer.size();
        turnTick(client, now);
        // The size is read again on each pass, so anything the client sends in reaction to an
        // answer is answered too.
        for (std::size_t i = before; i < sentToServer.size(); ++i) {
            // A copy is needed for more than the changed byte: `answer` may make the client send,
            // and the growing list could move its elements.
            Bytes b = sentToServer[i];
            b[0] = static_cast<std::uint8_t>(b[0] | 0x01);
            StunMessage m;
            ASSERT_TRUE(readStunMessage(b.data(), b.size(), m));
            for (Kept& k : kept) {
                if (k.method != m.method) continue;
                // The gap since the previous request of this kind; only the longest is kept, as
                // one late refresh is enough to lose the relay.
                k.longestGap = std::max(k.longestGap, now - k.last);
                k.last = now;
            }
            StunWriter ok;
            beginStun(ok, m.method, StunClass::Success, m.transaction);
            sealStun(ok, &client.key);
            answer(written(ok), now);
        }
        ASSERT_EQ(client.state, TurnState::Ready) << client.error << " at " << now;
    }
    for (const Kept& k : kept) {
        // A gap of zero would mean the kind was never sent again.
        EXPECT_GT(k.longestGap, 0u) << static_cast<int>(k.method) << " was refreshed";
        // Nine tenths of the lifetime: 540 s for the allocation and the channel, 270 s for the
        // permission.
        EXPECT_LT(k.longestGap, k.lifetime * 9 / 10) << static_cast<int>(k.method);
        // Gaps are measured between two sends, so a kind that stopped being refreshed would not
        // show in them. Its last request must therefore fall within one lifetime of the end: after
        // 3,000,000 ms for the allocation and the channel, after 3,300,000 ms for the permission.
        EXPECT_GT(k.last, 3600u * 1000 - k.lifetime) << static_cast<int>(k.method);
    }
}

TEST_F(TurnClientTest, DatagramsGoAsSendIndicationsUntilTheChannelIsBound) {
    allocate();
    const StunAddress host = {0x64400001, 49200};
    // Asking for the slot also sends the request that binds its channel, but the slot can be used
    // before the server has answered.
    const std::int32_t peer = turnPeerSlot(client, host, 20);
    ASSERT_GE(peer, 0);
    // Kept now, because the indication sent below becomes the last message and the bind's
    // transaction is needed to answer it.
    const StunMessage bind = lastSent();
    ASSERT_EQ(bind.method, StunMethod::ChannelBind);
    const std::uint8_t payload[] = {7, 7, 7};
    turnSend(client, peer, payload, sizeof payload);
    StunMessage indication;
    // Read as sent, without the class change `lastSent` makes: the reader takes indications.
    ASSERT_TRUE(
        readStunMessage(sentToServer.back().data(), sentToServer.back().size(), indication));
    EXPECT_EQ(indication.method, StunMethod::Send);
    EXPECT_TRUE(indication.hasPeer && indication.peer == host);

    StunWriter w;
    beginStun(w, StunMethod::ChannelBind, StunClass::Success, bind.transaction);
    sealStun(w, &client.key);
    // From this answer on the same `turnSend` call frames the payload as ChannelData, without the
    // caller doing anything different.
    answer(written(w), 30);
    turnSend(client, peer, payload, sizeof payload);
    const Bytes framed = sentToServer.back();
    ASSERT_TRUE(isChannelData(framed.data(), framed.size()));
    EXPECT_EQ(framed.size(), kChannelHeaderBytes + sizeof payload);

    // What the server brings on that channel reaches the local side; another channel's not.
    std::uint8_t back[16];
    // `writeChannelData` runs while the arguments are evaluated, so `back` is filled before
    // `Bytes` copies from it. The channel is the one the client chose for this peer.
    answer(Bytes(
        back, back + writeChannelData(client.peers[peer].channel, payload, sizeof payload, back)));
    answer(Bytes(back, back + writeChannelData(0x4ABC, payload, sizeof payload, back)));
    // Looked at after both messages: one entry means the bound channel's payload got through and
    // the other was dropped.
    ASSERT_EQ(passedOn.size(), 1u);
    EXPECT_EQ(passedOn[0], Bytes(payload, payload + sizeof payload));
}

}  // namespace
