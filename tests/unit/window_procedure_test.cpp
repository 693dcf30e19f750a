// The window procedure: menu commands, the pause and quit keys, creation, destruction and size,
// and the palette of a palette-based pixel format.
#include <gtest/gtest.h>

#include <vector>

#include "app/menu.h"
#include "app/pixel_format.h"
#include "app/seats.h"
#include "app/shell_state.h"
#include "app/window_procedure.h"
#include "game/game_state.h"
#include "platform/messages.h"
#include "platform/sim/sim_platform.h"

namespace {

using platform::Message;
using platform::MessageKind;

// The window procedure works on global state, so the fixture puts back the game, shell, menu,
// cursor, counter and message queue before each test. Messages are passed straight to
// windowProcedure; what drainQueue finds afterwards was posted by it.
class WindowProcedureTest : public ::testing::Test {
   protected:
    // Tests with a table of cases call this again for each case, so it must be repeatable and
    // leave nothing of the case before.
    void SetUp() override {
        gameState = initialGameState();
        shellState = ShellState{};
        // Matches the paused state the game starts in: the first Esc of a test resumes.
        shellState.cursorReleased = 1;
        // Set by hand because most tests send no Create message.
        shellState.renderContext = true;
        resetMenuChecks();
        sim::resetCursor();
        sim::setCounter(0, 1000000);
        // Drops leftover messages, which tests that count posted messages would otherwise pick up.
        drainQueue();
    }
    void TearDown() override {
        resetMenuChecks();
        drainQueue();
    }

    // Takes messages until none is left and returns them in the order they came out.
    static std::vector<Message> drainQueue() {
        std::vector<Message> messages;
        Message m;
        while (platform::takeMessage(m)) messages.push_back(m);
        return messages;
    }
    static void command(std::int32_t id) { windowProcedure({MessageKind::Command, id, 0, 0}); }
    static void key(std::int32_t code) { windowProcedure({MessageKind::KeyDown, code, 0, 0}); }
    // The result follows the order of kCheckableCommands, and tests compare it as a whole, so an
    // extra or missing check fails as well.
    static std::vector<std::int32_t> checkedItems() {
        std::vector<std::int32_t> checked;
        for (std::int32_t id : kCheckableCommands) {
            if (menuItemChecked(id)) checked.push_back(id);
        }
        return checked;
    }
};

struct CameraCase {
    std::int32_t id;
    int player;
    float distance;
    std::int32_t otherCamera;  // the other player's camera item, still checked
};

// The checked items with these camera items and every other check as the game starts.
std::vector<std::int32_t> checksWithCameras(std::int32_t playerOne, std::int32_t playerTwo) {
    // Must list the items in the order of kCheckableCommands, since the vectors are compared
    // element by element.
    return {playerOne,
            playerTwo,
            kCommandPlayerOneSnapCamera,
            kCommandPlayerTwoSnapCamera,
            kCommandFivePoints,
            kCommandDarknessOff};
}

TEST_F(WindowProcedureTest, CameraCommandsSetTheDistanceAndMoveTheCheck) {
    const CameraCase cases[] = {
        {kCommandPlayerOneFirstPerson, 0, 0.0f, kCommandPlayerTwoThirdPerson},
        {kCommandPlayerOneThirdPerson, 0, -100.0f, kCommandPlayerTwoThirdPerson},
        {kCommandPlayerOneSkyCam, 0, -500.0f, kCommandPlayerTwoThirdPerson},
        {kCommandPlayerTwoFirstPerson, 1, 0.0f, kCommandPlayerOneThirdPerson},
        {kCommandPlayerTwoThirdPerson, 1, 100.0f, kCommandPlayerOneThirdPerson},
        {kCommandPlayerTwoSkyCam, 1, 500.0f, kCommandPlayerOneThirdPerson},
    };
    for (const CameraCase& c : cases) {
        SetUp();
        // Third person is the starting mode, so its cases would pass without the command doing
        // anything if the distance were left at -100 or 100.
        gameState.players[c.player].cameraDistance = 7.0f;  // something no mode has
        // Read after the reset, to show that the command leaves the other player's camera alone.
        const float otherDistance = gameState.players[1 - c.player].cameraDistance;
        command(c.id);
        EXPECT_EQ(gameState.players[c.player].cameraDistance, c.distance) << c.id;
        EXPECT_EQ(gameState.players[1 - c.player].cameraDistance, otherDistance) << c.id;
        EXPECT_EQ(checkedItems(), c.player == 0 ? checksWithCameras(c.id, c.otherCamera)
                                                : checksWithCameras(c.otherCamera, c.id))
            << c.id;
    }
}

// Both players start with the snap camera on, so the first command switches it off and the second
// brings it back, with the menu check following each time.
TEST_F(WindowProcedureTest, SnapCameraTogglesAndTwiceRestores) {
    for (const auto& [id, player] :
         {std::pair{kCommandPlayerOneSnapCamera, 0}, std::pair{kCommandPlayerTwoSnapCamera, 1}}) {
        command(id);
        EXPECT_FALSE(gameState.players[player].snapCamera);
        EXPECT_FALSE(menuItemChecked(id));
        EXPECT_TRUE(gameState.players[1 - player].snapCamera);
        command(id);
        EXPECT_TRUE(gameState.players[player].snapCamera);
        EXPECT_TRUE(menuItemChecked(id));
    }
}

// The scores are set before the command `id` is sent; the last two fields are what must hold after
// it, whether it was accepted or refused.
struct PointsCase {
    std::int32_t scoreOne, scoreTwo;
    std::int32_t id;
    std::int32_t pointsToWin;  // afterwards
    std::int32_t checked;      // the one points item checked afterwards
};

// A choice is taken when both scores are below it, and otherwise the 5 points of the start stay.
// With 2-4 and three points, 2 < 3 holds but 4 < 3 does not, so both the setting and the check
// remain at five.
TEST_F(WindowProcedureTest, PointsChoiceOnlyAboveBothScores) {
    const PointsCase cases[] = {
        {4, 2, kCommandThreePoints, 5, kCommandFivePoints},  // 4 is not below 3: refused
        {4, 2, kCommandTenPoints, 10, kCommandTenPoints},
        {3, 3, kCommandThreePoints, 5, kCommandFivePoints},  // 3 is not below 3
        {2, 4, kCommandThreePoints, 5, kCommandFivePoints},  // player 2's score counts too
        {2, 2, kCommandThreePoints, 3, kCommandThreePoints},
        {0, 0, kCommandFivePoints, 5, kCommandFivePoints},
        {4, 4, kCommandFivePoints, 5, kCommandFivePoints},
    };
    for (const PointsCase& c : cases) {
        SetUp();
        gameState.players[0].score = c.scoreOne;
        gameState.players[1].score = c.scoreTwo;
        command(c.id);
        EXPECT_EQ(gameState.pointsToWin, c.pointsToWin) << c.scoreOne << "-" << c.scoreTwo;
        // The three items act as one group: the expected one is checked and the other two are not,
        // also after a refusal.
        for (std::int32_t id : {kCommandThreePoints, kCommandFivePoints, kCommandTenPoints}) {
            EXPECT_EQ(menuItemChecked(id), id == c.checked) << c.scoreOne << "-" << c.scoreTwo;
        }
    }
}

TEST_F(WindowProcedureTest, DarknessOnAndOff) {
    command(kCommandDarknessOn);
    EXPECT_TRUE(gameState.darkness);
    // The two items are a pair, so each command has to set one check and clear the other.
    EXPECT_TRUE(menuItemChecked(kCommandDarknessOn));
    EXPECT_FALSE(menuItemChecked(kCommandDarknessOff));
    command(kCommandDarknessOff);
    EXPECT_FALSE(gameState.darkness);
    EXPECT_FALSE(menuItemChecked(kCommandDarknessOn));
    EXPECT_TRUE(menuItemChecked(kCommandDarknessOff));
}

TEST_F(WindowProcedureTest, NewGameZeroesScoresAndKeepsPause) {
    // Cleared first so that the request seen below can only come from the command.
    gameState.newRoundRequested = false;
    gameState.players[0].score = 4;
    gameState.players[1].score = 2;
    command(kCommandNewGame);
    EXPECT_TRUE(gameState.newRoundRequested);
    EXPECT_EQ(gameState.players[0].score, 0);
    EXPECT_EQ(gameState.players[1].score, 0);
    EXPECT_TRUE(gameState.paused);
    // A new game is requested through the state alone; no message is posted for it.
    EXPECT_TRUE(drainQueue().empty());
}

TEST_F(WindowProcedureTest, InertCommandsAndKeysChangeNothing) {
    // Cleared so that a command wrongly starting a new game would show.
    gameState.newRoundRequested = false;
    const std::int32_t inert[] = {40042, 40037, 40038, 40040, 40041, 40016, 40022,
                                  40046, 40058, 40062, 40073, 0,     12345, 65535};
    for (std::int32_t id : inert) command(id);
    for (std::int32_t code : {0, 13, 32, 113, 255}) key(code);
    // From here on the values are those of a fresh start. A command or key that gains a function
    // has to leave these lists.
    EXPECT_EQ(checkedItems(),
              checksWithCameras(kCommandPlayerOneThirdPerson, kCommandPlayerTwoThirdPerson));
    EXPECT_EQ(gameState.pointsToWin, 5);
    EXPECT_FALSE(gameState.darkness);
    EXPECT_FALSE(gameState.newRoundRequested);
    EXPECT_TRUE(gameState.paused);
    EXPECT_EQ(gameState.players[0].cameraDistance, -100.0f);
    EXPECT_EQ(gameState.players[1].cameraDistance, 100.0f);
    EXPECT_EQ(shellState.cursorReleased, 1);
    EXPECT_EQ(sim::cursorCount(), 0);
    EXPECT_TRUE(drainQueue().empty());
}

TEST_F(WindowProcedureTest, EscapeResumesWithTheCursorHiddenAndConfinedThenPauses) {
    platform::showCursor(true);  // start-up's one show
    key(platform::kKeyEscape);
    EXPECT_EQ(shellState.cursorReleased, 0);
    EXPECT_FALSE(gameState.paused);
    // Resuming takes the count from 1 to -1, which is two hides. The cursor is hidden while the
    // count is below zero, so a single one would leave it at 0 and still visible.
    EXPECT_EQ(sim::cursorCount(), -1);
    EXPECT_TRUE(sim::cursorClipped());
    // The model window stands at (0, 0)-(640, 480).
    EXPECT_EQ(shellState.cursorClip.left, 10);
    EXPECT_EQ(shellState.cursorClip.top, 50);
    EXPECT_EQ(shellState.cursorClip.right, 630);
    EXPECT_EQ(shellState.cursorClip.bottom, 470);
    key(platform::kKeyEscape);
    EXPECT_EQ(shellState.cursorReleased, 1);
    EXPECT_TRUE(gameState.paused);
    // Pausing undoes both hides, so the count is back at 1 and repeated pauses do not make it
    // drift.
    EXPECT_EQ(sim::cursorCount(), 1);
    EXPECT_FALSE(sim::cursorClipped());
    EXPECT_TRUE(drainQueue().empty());
}

struct QuitCase {
    const char* name;
    Message message;
    std::int32_t cursorReleasedAfter;
};

// A seat away from the local controls: its player never asks for anything.
PlayerCommand remoteSeat(int) {
    // Any source other than null will do here: the seat then no longer counts as being at the
    // local controls.
    return {};
}

// Losing the keyboard or a playing player's pad pauses as Esc would; already paused, or a pad
// whose player's seat is not at the local controls, nothing changes. Only Esc resumes.
TEST_F(WindowProcedureTest, FocusLossAndALostPadPauseALocalPlayer) {
    // `playerTwoRemote` chooses the seat source before the message is sent, and `pauses` is the
    // result expected from a running game.
    struct PauseCase {
        const char* what;
        Message message;
        bool playerTwoRemote;
        bool pauses;
    };
    // The code of PadLost names the pad, and the numbers run against the players: pad 0 belongs to
    // player 2 and pad 1 to player 1. Pad 7 belongs to neither.
    const PauseCase cases[] = {
        {"focus lost", {MessageKind::FocusLost, 0, 0, 0}, false, true},
        {"player 2's pad", {MessageKind::PadLost, 0, 0, 0}, false, true},
        {"player 1's pad", {MessageKind::PadLost, 1, 0, 0}, false, true},
        {"a remote player 2's pad", {MessageKind::PadLost, 0, 0, 0}, true, false},
        {"a pad of no player", {MessageKind::PadLost, 7, 0, 0}, false, false},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.what);
        setSeatSource(1, c.playerTwoRemote ? remoteSeat : nullptr);
        // Each round must begin paused, as this Esc is meant to resume; the ASSERT catches a round
        // that left the game running.
        key(platform::kKeyEscape);
        ASSERT_FALSE(gameState.paused);
        windowProcedure(c.message);
        EXPECT_EQ(gameState.paused, c.pauses);
        EXPECT_EQ(shellState.cursorReleased, c.pauses ? 1 : 0);
        EXPECT_EQ(sim::cursorClipped(), !c.pauses);
        // Unlike Esc these messages do not toggle: the second must not resume a game that the
        // first has paused.
        windowProcedure(c.message);
        EXPECT_EQ(gameState.paused, c.pauses) << "a second one changes nothing";
        // A case that did not pause is still running, so it is paused here for the Esc of the next
        // round.
        if (!c.pauses) key(platform::kKeyEscape);
    }
    // The seat source is not part of what SetUp resets, so player 2 is put back at the local
    // controls by hand.
    setSeatSource(1, nullptr);
    // SetUp leaves the count at 0 and this test shows no cursor of its own, so over the five
    // rounds each hide was matched by a show.
    EXPECT_EQ(sim::cursorCount(), 0);
}

TEST_F(WindowProcedureTest, F1AndExitFreeTheCursorAndPostDestroy) {
    const QuitCase cases[] = {
        {"F1", {MessageKind::KeyDown, platform::kKeyF1, 0, 0}, 1},
        {"Exit",
         {MessageKind::Command, kCommandExit, 0, 0},
         0},  // Exit leaves cursorReleased alone
    };
    // Both ways of quitting show the cursor once, from -1 to 0, which is enough to make it
    // visible. Pausing with Esc would go up by two.
    for (const QuitCase& c : cases) {
        SetUp();
        platform::showCursor(true);
        key(platform::kKeyEscape);  // playing: cursor hidden (count -1) and confined
        windowProcedure(c.message);
        EXPECT_EQ(shellState.cursorReleased, c.cursorReleasedAfter) << c.name;
        EXPECT_EQ(sim::cursorCount(), 0) << c.name;
        EXPECT_FALSE(sim::cursorClipped()) << c.name;
        EXPECT_FALSE(gameState.paused) << c.name << " does not pause";
        EXPECT_TRUE(shellState.renderContext) << c.name << ": frames run until Destroy";
        // The Destroy message is posted and not handled on the spot, which is why the render
        // context above is still there.
        const std::vector<Message> posted = drainQueue();
        ASSERT_EQ(posted.size(), 1u) << c.name;
        EXPECT_EQ(posted[0].kind, MessageKind::Destroy) << c.name;
    }
}

// Both messages clear the render context at once and post a Quit with exit code 0.
TEST_F(WindowProcedureTest, DestroyAndCloseEndFramesAndPostQuitZero) {
    for (MessageKind kind : {MessageKind::Destroy, MessageKind::Close}) {
        SetUp();
        windowProcedure({kind, 0, 0, 0});
        EXPECT_FALSE(shellState.renderContext);
        const std::vector<Message> posted = drainQueue();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].kind, MessageKind::Quit);
        EXPECT_EQ(posted[0].code, 0);
    }
}

TEST_F(WindowProcedureTest, CreateMakesTheContextAndStartsTheRateWindow) {
    shellState.renderContext = false;
    // Values unlike the 0 and 1000000 of SetUp, so the frequency and the start of the rate window
    // can be seen to come from this counter.
    sim::setCounter(123456, 1000);
    windowProcedure({MessageKind::Create, 0, 0, 0});
    EXPECT_TRUE(shellState.renderContext);
    EXPECT_FALSE(shellState.palette) << "the model window is true colour";
    EXPECT_EQ(gameState.counterFrequency, 1000);
    EXPECT_EQ(shellState.fpsWindowStart, 123456);
}

// The width is expected back unchanged, the height halved and rounded down.
struct SizeCase {
    std::int32_t width, height;
    std::int32_t halfHeight;
};

TEST_F(WindowProcedureTest, SizeKeepsWidthAndHalfHeight) {
    // 481 / 2 gives 240 and 1 / 2 gives 0, so a window can be open and still have a half height of
    // zero. The last case is the largest size 16 bits can hold.
    const SizeCase cases[] = {{640, 460, 230}, {800, 481, 240}, {640, 0, 0},
                              {1, 1, 0},       {0, 2, 1},       {65535, 65535, 32767}};
    for (const SizeCase& c : cases) {
        windowProcedure({MessageKind::Size, 0, c.width, c.height});
        EXPECT_EQ(gameState.viewportWidth, c.width);
        EXPECT_EQ(gameState.viewportHalfHeight, c.halfHeight) << c.height;
    }
}

TEST(PixelFormatTest, DescriptorAsksForADoubleBufferedRgbaFormatWithDepth16) {
    EXPECT_EQ(kPixelFormat.nSize, 40);
    EXPECT_EQ(kPixelFormat.nVersion, 1);
    EXPECT_EQ(kPixelFormat.dwFlags, 0x25u);
    EXPECT_EQ(kPixelFormat.cColorBits, 32);
    EXPECT_EQ(kPixelFormat.cDepthBits, 16);
    EXPECT_EQ(kPixelFormat.cStencilBits, 0);
    // The request has to carry over the descriptor's double buffering, colour bits and depth bits.
    const platform::ContextRequest request = setPixelFormatForWindow();
    EXPECT_TRUE(request.doubleBuffer);
    EXPECT_EQ(request.colorBits, 32);
    EXPECT_EQ(request.depthBits, 16);
}

TEST(PixelFormatTest, PaletteIsTheFormatsOwnColourCube) {
    // 3-3-2: red 3 bits at 0, green 3 at 3, blue 2 at 6.
    const std::vector<PaletteEntry> palette = paletteFor({true, 8, 3, 0, 3, 3, 2, 6});
    ASSERT_EQ(palette.size(), 256u);
    // The components are returned as ints so that gtest prints numbers on a failure instead of
    // characters.
    const auto colour = [&](int i) {
        const PaletteEntry& e = palette[i];
        return std::vector<int>{e.red, e.green, e.blue, e.flags};
    };
    EXPECT_EQ(colour(0xFF), (std::vector<int>{255, 255, 255, 0}));
    EXPECT_EQ(colour(0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(colour(1), (std::vector<int>{36, 0, 0, 0}));  // 255 / 7 = 36.43, truncated
    // 0x08 is 1 << 3, the lowest green bit: 1 of 7 steps, which is 36 again.
    EXPECT_EQ(colour(0x08), (std::vector<int>{0, 36, 0, 0}));
    // 0x40 is 1 << 6, the lowest blue bit. Blue has two bits and so three steps: 255 / 3 = 85.
    EXPECT_EQ(colour(0x40), (std::vector<int>{0, 0, 85, 0}));
    // The three red bits are set, 7 of 7 steps, and nothing spills into green or blue.
    EXPECT_EQ(colour(0x07), (std::vector<int>{255, 0, 0, 0}));
}

TEST(PixelFormatTest, NoPaletteForTrueColourOrOversizedFormats) {
    EXPECT_TRUE(paletteFor({false, 32, 8, 16, 8, 8, 8, 0}).empty());
    // Claims a palette with 2^32 entries: refused rather than allocated.
    EXPECT_TRUE(paletteFor({true, 32, 8, 16, 8, 8, 8, 0}).empty());
    // A component with no bits is black instead of a division by zero.
    const std::vector<PaletteEntry> noBlue = paletteFor({true, 4, 2, 0, 2, 2, 0, 0});
    // 4 bits give 2^4 = 16 entries. Index 15 has both red bits set, 3 of 3 steps, hence 255.
    ASSERT_EQ(noBlue.size(), 16u);
    EXPECT_EQ(noBlue[15].red, 255);
    EXPECT_EQ(noBlue[15].blue, 0);
}

}  // namespace
