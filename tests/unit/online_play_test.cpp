// The game's side of an online game on the scripted platform, before any other machine joins:
// hosting turns off what would change the match on one machine only and pauses the local game;
// Esc cancels and gives everything back; a port that cannot be had is said and changes nothing;
// a replay dropped on the window is refused.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/menu.h"
#include "app/replay_session.h"
#include "app/shell_state.h"
#include "app/window_procedure.h"
#include "game/game_state.h"
#include "online/online_play.h"
#include "platform/messages.h"
#include "platform/sim/sim_platform.h"
#include "platform/window.h"

namespace {

using platform::MessageKind;

// A UDP socket bound to `port` (0: any free one) of every address, so that the game cannot
// have it; closed with the record.
struct TakenPort {
    int socket = -1;
    std::uint16_t port = 0;
    explicit TakenPort(std::uint16_t wanted = 0) {
        socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(wanted);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~TakenPort() { close(socket); }
};

// A port nobody holds right now.
std::uint16_t freePort() {
    return TakenPort().port;
}

// What an online game must not let one machine change.
constexpr std::int32_t kLocalOnly[] = {kCommandNewGame,         kCommandThreePoints,
                                       kCommandDarknessOn,      kCommandWatchReplay,
                                       kCommandPlayerTwoSkyCam, kCommandPlayerOneComputerHard};

class OnlinePlayTest : public ::testing::Test {
   protected:
    void SetUp() override {
        gameState = initialGameState();
        gameState.paused = false;
        shellState = ShellState{};
        shellState.cursorReleased = 0;
        shellState.renderContext = true;
        resetMenuChecks();
        sim::resetCursor();
        sim::setCounter(0, 1000000);
        platform::closeDialog();
    }
    void TearDown() override {
        quitOnlineGame();
        for (std::int32_t id : kLocalOnly) enableMenuItem(id, true);
        resetMenuChecks();
        platform::closeDialog();
    }
    static void command(std::int32_t id) { windowProcedure({MessageKind::Command, id, 0, 0}); }
};

TEST_F(OnlinePlayTest, HostingTurnsOffLocalCommandsUntilEscCancels) {
    const std::uint16_t port = freePort();
    ASSERT_TRUE(hostOnlineGame(port));
    EXPECT_TRUE(onlineGameActive());
    EXPECT_FALSE(onlineMatchRunning()) << "nobody has joined";
    EXPECT_TRUE(gameState.paused) << "the local game waits, paused";
    for (std::int32_t id : kLocalOnly) EXPECT_FALSE(menuItemEnabled(id)) << id;
    EXPECT_TRUE(menuItemEnabled(kCommandPlayerOneSkyCam)) << "the host's own camera";
    gameState.players[0].score = 2;
    command(kCommandNewGame);
    EXPECT_EQ(gameState.players[0].score, 2) << "a disabled command does nothing";
    EXPECT_FALSE(hostOnlineGame(freePort())) << "one online game at a time";
    EXPECT_TRUE(menuItemEnabled(kCommandLeaveOnlineGame));

    windowProcedure({MessageKind::KeyDown, platform::kKeyEscape, 0, 0});
    EXPECT_FALSE(onlineGameActive());
    EXPECT_TRUE(gameState.paused) << "back in the local game, still paused";
    for (std::int32_t id : kLocalOnly) EXPECT_TRUE(menuItemEnabled(id)) << id;
    EXPECT_FALSE(menuItemEnabled(kCommandLeaveOnlineGame));
    // The port was given back: hosting on it again works, and the menu leaves the game too.
    ASSERT_TRUE(hostOnlineGame(port));
    command(kCommandLeaveOnlineGame);
    EXPECT_FALSE(onlineGameActive());
    EXPECT_TRUE(menuItemEnabled(kCommandNewGame));
}

// A file dropped on the window is watched as File > Watch Replay... would; that command is off
// while online, and so is the drop: it is refused in the window and the online game goes on.
TEST_F(OnlinePlayTest, AReplayDroppedWhileOnlineIsRefused) {
    ASSERT_TRUE(hostOnlineGame(freePort()));
    sim::dropOnWindow({true, "/nowhere/2026-12-22_11-01-38.jsonl"});
    ::testing::internal::CaptureStderr();
    watchDroppedReplay();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("No replay can be watched during an online game."), std::string::npos)
        << said;
    EXPECT_TRUE(platform::dialogShown()) << "the refusal is said in the window";
    EXPECT_TRUE(onlineGameActive());
    platform::Drop again;
    EXPECT_FALSE(platform::takeDrop(again)) << "a drop is taken once";
}

TEST_F(OnlinePlayTest, APortThatCannotBeHadIsSaidAndChangesNothing) {
    const TakenPort taken;
    EXPECT_FALSE(hostOnlineGame(taken.port));
    EXPECT_TRUE(platform::dialogShown()) << "the reason is shown in the window";
    EXPECT_FALSE(onlineGameActive());
    EXPECT_FALSE(gameState.paused) << "the local game plays on";
    for (std::int32_t id : kLocalOnly) EXPECT_TRUE(menuItemEnabled(id)) << id;
    EXPECT_FALSE(menuItemEnabled(kCommandLeaveOnlineGame));
}

}  // namespace
