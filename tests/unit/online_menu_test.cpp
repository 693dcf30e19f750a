// Game > Host Online Game... and Join Online Game... on the scripted platform: the command asks
// for a text, the answer given names the match to host or join, a text that does not read is
// refused in a dialog, and Cancel does nothing.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/menu.h"
#include "app/window_procedure.h"
#include "net/lan_beacon.h"
#include "online/online_menu.h"
#include "online/online_play.h"
#include "platform/sim/sim_platform.h"
#include "platform/window.h"

namespace {

// The window, the dialog and the remembered texts outlive a test, so both ends of each test put
// them back.
class OnlineMenuTest : public ::testing::Test {
   protected:
    void SetUp() override {
        sim::resetWindow(640, 456);
        platform::closeDialog();
        // Forgets the texts used before, so the dialogs offer their first values again: "28760"
        // for the port and nothing for the host.
        setOnlineTexts({});
    }
    void TearDown() override {
        sim::resetWindow(640, 456);
        platform::closeDialog();
        setOnlineTexts({});
    }

    // Chooses the item through the window procedure, as the menu bar's Command message does.
    static void choose(std::int32_t id) {
        windowProcedure({platform::MessageKind::Command, id, 0, 0});
    }
    // Chooses the item and answers its dialog with OK and `text`.
    static OnlineRequest answer(std::int32_t id, const std::string& text) {
        choose(id);
        // An EXPECT because the function returns a value; gtest's ASSERT macros work only in
        // functions returning void.
        EXPECT_TRUE(sim::askedText().open);
        sim::giveText(text);
        // Taking the request also removes it, so a loop over several texts sees the result of its
        // own answer each time.
        return takeOnlineRequest();
    }
};

TEST_F(OnlineMenuTest, TheRunsFirstDialogsOfferTheDefaultPortAndNoHost) {
    choose(kCommandHostOnlineGame);
    EXPECT_TRUE(sim::askedText().open);
    EXPECT_EQ(sim::askedText().title, "Host Online Game");
    EXPECT_EQ(sim::askedText().prompt, "Port:");
    EXPECT_EQ(sim::askedText().initialText, "28760");
    // Closes the first question, so the checks that follow can be met only by the Join dialog.
    sim::cancelText();
    choose(kCommandJoinOnlineGame);
    EXPECT_TRUE(sim::askedText().open);
    EXPECT_EQ(sim::askedText().title, "Join Online Game");
    EXPECT_EQ(sim::askedText().prompt, "HOST[:PORT]:");
    EXPECT_EQ(sim::askedText().initialText, "");
}

TEST_F(OnlineMenuTest, HostReadsThePortAndOffersTheLastUsed) {
    // Done step by step instead of through answer(), to show that a second take finds nothing.
    choose(kCommandHostOnlineGame);
    sim::giveText("28761");
    const OnlineRequest request = takeOnlineRequest();
    EXPECT_EQ(request.kind, OnlineRequestKind::Host);
    EXPECT_EQ(request.port, 28761);
    EXPECT_EQ(takeOnlineRequest().kind, OnlineRequestKind::None) << "one answer, one request";
    EXPECT_FALSE(platform::dialogShown());

    // 65535 is the highest port accepted; 65536 is among the refused texts below.
    EXPECT_EQ(answer(kCommandHostOnlineGame, " 65535 \n").port, 65535) << "blanks trimmed";
    choose(kCommandHostOnlineGame);
    // The text is remembered without its blanks and line end, not as it was typed.
    EXPECT_EQ(sim::askedText().initialText, "65535");
}

TEST_F(OnlineMenuTest, JoinReadsHostAndPortAndOffersTheLastUsed) {
    struct Case {
        std::string text;
        std::string host;
        std::uint16_t port;
    };
    // Without a port the default 28760 is used. Brackets keep the colons of an IPv6 address apart
    // from the one before the port, and are dropped from the host. The last case is a short code
    // that stands for an address, given here in lower case.
    const Case cases[] = {
        {"127.0.0.1:28800", "127.0.0.1", 28800},
        {"arena.example", "arena.example", 28760},
        {"[::1]:1", "::1", 1},
        {"5c40-002w-2rz", "172.32.0.1", 28760},
    };
    for (const Case& c : cases) {
        const OnlineRequest request = answer(kCommandJoinOnlineGame, c.text);
        EXPECT_EQ(request.kind, OnlineRequestKind::Join) << c.text;
        EXPECT_EQ(request.host, c.host) << c.text;
        EXPECT_EQ(request.port, c.port) << c.text;
        choose(kCommandJoinOnlineGame);
        // What is offered again is the text as typed, not the parsed result: "arena.example" comes
        // back without ":28760".
        EXPECT_EQ(sim::askedText().initialText, c.text);
        sim::cancelText();
    }
}

TEST_F(OnlineMenuTest, AnUnreadableTextIsRefusedInADialogAndAsksForNothing) {
    struct Case {
        std::int32_t id;
        std::string text;
    };
    // 0 and 65536 lie just outside the valid ports, and "28760x" shows that a number followed by
    // anything else is refused. The last code differs from the accepted one above by case and its
    // final character; it is refused instead of being tried as a host name.
    const Case cases[] = {
        {kCommandHostOnlineGame, ""},       {kCommandHostOnlineGame, "port"},
        {kCommandHostOnlineGame, "0"},      {kCommandHostOnlineGame, "65536"},
        {kCommandHostOnlineGame, "-1"},     {kCommandHostOnlineGame, "28760x"},
        {kCommandJoinOnlineGame, ""},       {kCommandJoinOnlineGame, ":28760"},
        {kCommandJoinOnlineGame, "host:0"}, {kCommandJoinOnlineGame, "host:port"},
        {kCommandJoinOnlineGame, "[::1"},   {kCommandJoinOnlineGame, "5C40-002W-2RX"},
    };
    for (const Case& c : cases) {
        // Removes the refusal of the previous case, so the dialog seen below is known to come from
        // this one.
        platform::closeDialog();
        EXPECT_EQ(answer(c.id, c.text).kind, OnlineRequestKind::None) << c.text;
        EXPECT_TRUE(platform::dialogShown()) << c.text;
        EXPECT_FALSE(sim::askedText().open) << c.text;
    }
    // A refused text is never offered again: the one that last read well is.
    choose(kCommandHostOnlineGame);
    // No text has read well since SetUp, so both dialogs still offer their first values.
    EXPECT_EQ(sim::askedText().initialText, "28760");
    choose(kCommandJoinOnlineGame);
    EXPECT_EQ(sim::askedText().initialText, "");
}

TEST_F(OnlineMenuTest, CancelAsksForNothingAndShowsNothing) {
    for (std::int32_t id : {kCommandHostOnlineGame, kCommandJoinOnlineGame}) {
        choose(id);
        sim::cancelText();
        EXPECT_FALSE(sim::askedText().open);
        EXPECT_EQ(takeOnlineRequest().kind, OnlineRequestKind::None);
        EXPECT_FALSE(platform::dialogShown());
    }
    EXPECT_EQ(takeOnlineRequest().kind, OnlineRequestKind::None) << "nothing was ever given";
}

// The two dialogs would read this text differently: as a port for Host, as a host name for Join.
// Getting host "28762" with the default port shows that the second question replaced the first.
TEST_F(OnlineMenuTest, TheLastDialogAskedIsTheOneAnswered) {
    choose(kCommandHostOnlineGame);
    choose(kCommandJoinOnlineGame);
    sim::giveText("28762");
    const OnlineRequest request = takeOnlineRequest();
    EXPECT_EQ(request.kind, OnlineRequestKind::Join);
    EXPECT_EQ(request.host, "28762");
    EXPECT_EQ(request.port, 28760);
}

// A UDP port of the loopback nobody holds right now.
std::uint16_t freePort() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which asks the system to choose a free one; getsockname
    // then reads back which it chose.
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    // Closed before the number is handed out, so that the game can bind the port itself.
    close(s);
    return ntohs(address.sin_port);
}

TEST_F(OnlineMenuTest, WhileOnlineTheItemsAskNothingAndAnAnswerStartsNothing) {
    // Asked while still offline, so that the question is open when the game starts and its answer
    // arrives too late.
    choose(kCommandJoinOnlineGame);
    ASSERT_TRUE(hostOnlineGame(freePort()));
    EXPECT_FALSE(menuItemEnabled(kCommandHostOnlineGame));
    EXPECT_FALSE(menuItemEnabled(kCommandJoinOnlineGame));
    sim::giveText("127.0.0.1");
    EXPECT_EQ(takeOnlineRequest().kind, OnlineRequestKind::None) << "asked before, answered now";
    for (std::int32_t id : {kCommandHostOnlineGame, kCommandJoinOnlineGame}) {
        // Called directly to see its return value: the command counts as handled although no
        // question is asked.
        EXPECT_TRUE(chooseOnlineCommand(id));
        EXPECT_FALSE(sim::askedText().open) << id;
    }
    // Also needed for the tests that follow, since TearDown does not end an online game.
    leaveOnlineGame();
    EXPECT_TRUE(menuItemEnabled(kCommandHostOnlineGame));
    choose(kCommandHostOnlineGame);
    EXPECT_TRUE(sim::askedText().open) << "offline again";
}

// A host's beacon as it arrives from the local network, sent to this machine's beacon port.
void sendBeaconHere(const Beacon& beacon) {
    std::uint8_t bytes[kMaxBeaconBytes];
    // Returns the number of bytes written, and just those are sent, not the whole buffer.
    const std::size_t size = writeBeacon(beacon, bytes);
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(kBeaconPort);
    sendto(s, bytes, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(s);
}

TEST_F(OnlineMenuTest, JoinListsTheGamesHeardAndAPickedOneIsJoined) {
    choose(kCommandJoinOnlineGame);
    // Run once before a beacon is sent, to see the empty list and the row shown in its place.
    watchOnlineDialog();
    EXPECT_TRUE(sim::askedText().choices.empty());
    EXPECT_EQ(sim::askedText().emptyRow, "No game heard on the local network yet.");
    Beacon beacon{kProtocolVersion, 28770, 10, true, false, "arena-pc"};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Arrival takes an unknown time and a datagram may be lost, so the beacon is sent again every
    // 20 ms until a game is listed. After 10 seconds the loop gives up and the size check fails,
    // so the test cannot hang.
    while (sim::askedText().choices.empty() && std::chrono::steady_clock::now() < deadline) {
        sendBeaconHere(beacon);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        watchOnlineDialog();
    }
    // One row however many beacons were sent, as they all come from the same host. An ASSERT,
    // because the next line reads the first row.
    ASSERT_EQ(sim::askedText().choices.size(), 1u);
    EXPECT_EQ(sim::askedText().choices[0].row,
              "arena-pc  127.0.0.1:28770  to 10 points  (a player is in: watch)");
    // Picking a row answers the dialog by itself, without giveText, and leaves the same kind of
    // request as typing the address and port.
    ASSERT_TRUE(sim::pickTextChoice(0));
    const OnlineRequest request = takeOnlineRequest();
    EXPECT_EQ(request.kind, OnlineRequestKind::Join);
    EXPECT_EQ(request.host, "127.0.0.1");
    EXPECT_EQ(request.port, 28770);
}

}  // namespace
