// The settings file on the scripted platform: the choices made through the menu's commands
// survive a restart, a missing file changes nothing, and a damaged one or one with values out of
// range is reported once, set aside and read as far as it goes.
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/drivers.h"
#include "app/menu.h"
#include "app/window_procedure.h"
#include "devices/controls.h"
#include "logic_fixture.h"
#include "online/online_menu.h"
#include "platform/messages.h"
#include "platform/sim/sim_platform.h"
#include "platform/window.h"
#include "settings/options_menu.h"
#include "settings/setting_table.h"
#include "settings/settings_reader.h"

namespace {

namespace fs = std::filesystem;

class SettingsTest : public LogicTest {
   protected:
    void SetUp() override {
        LogicTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::path(::testing::TempDir()) / ("settings-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        path = folder / "cycle-arena" / "settings.json";
        startFresh();
    }

    void TearDown() override {
        // The other tests run without settings, as the scenario runner does.
        closeSettings();
        fs::remove_all(folder);
        unsetenv("XDG_CONFIG_HOME");
        startFresh();
        LogicTest::TearDown();
    }

    // The state a new run starts in, before its settings are read.
    void startFresh() {
        resetMenuChecks();
        for (int player = 0; player < 2; ++player) chooseDriver(player, Driver::Human);
        restoreDefaultBindings();
        gameState = initialGameState();
        desktopChoices = {};
        setOnlineTexts({});
        relayConfig = settingsRelay = {"", kDefaultRelayPort, "", ""};
    }

    static void command(std::int32_t id) {
        windowProcedure({platform::MessageKind::Command, id, 0, 0});
    }

    void write(const std::string& text) {
        // SetUp removes the whole folder, and an ofstream does not create missing folders.
        fs::create_directories(path.parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // complete on disk before open() reads it.
        std::ofstream(path) << text;
    }

    nlohmann::json saved() {
        std::ifstream in(path);
        // A missing or malformed file makes parse throw, which fails the test.
        return nlohmann::json::parse(in);
    }

    // Opens the settings and returns what was said on stderr.
    static std::string open() {
        ::testing::internal::CaptureStderr();
        openSettings();
        return ::testing::internal::GetCapturedStderr();
    }

    fs::path folder;
    fs::path path;
};

TEST_F(SettingsTest, SettingsPathFollowsXdgConfigHomeOrHome) {
    EXPECT_EQ(settingsPath(), path.string());
    // A relative XDG_CONFIG_HOME is ignored, and the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/folder", 1);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(settingsPath(), std::string(home) + "/.config/cycle-arena/settings.json");
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

TEST_F(SettingsTest, WithoutAFileNothingChangesAndNothingIsWrittenUntilAChoice) {
    // A missing file is normal for a first run, so nothing is said on stderr.
    EXPECT_EQ(open(), "");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(menuItemChecked(kCommandFivePoints));
    EXPECT_EQ(gameState.pointsToWin, 5);
    command(kCommandTenPoints);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(saved()["pointsToWin"], 10);
    EXPECT_FALSE(fs::exists(path.string() + ".tmp")) << "written whole, then renamed";
}

TEST_F(SettingsTest, EveryChoiceSurvivesARestart) {
    open();
    command(kCommandTenPoints);
    command(kCommandDarknessOn);
    command(kCommandPlayerOneSkyCam);
    command(kCommandPlayerTwoFirstPerson);
    command(kCommandPlayerTwoSnapCamera);
    command(kCommandVolumeQuarter);
    command(kCommandFrameRateUnlimited);
    command(kCommandPlayerTwoComputerHard);
    ASSERT_EQ(rebindControl(1, ControlAction::TurnLeft, InputDevice::Key, 0x2D), kRebound);
    saveSettings();

    startFresh();
    EXPECT_EQ(open(), "");
    EXPECT_EQ(gameState.pointsToWin, 10);
    EXPECT_TRUE(gameState.darkness);
    EXPECT_EQ(gameState.players[0].cameraDistance, -kSkyCamDistance);
    EXPECT_EQ(gameState.players[1].cameraDistance, kFirstPersonDistance);
    EXPECT_TRUE(gameState.players[0].snapCamera);
    EXPECT_FALSE(gameState.players[1].snapCamera);
    EXPECT_TRUE(menuItemChecked(kCommandPlayerOneSkyCam));
    EXPECT_FALSE(menuItemChecked(kCommandPlayerTwoSnapCamera));
    EXPECT_EQ(desktopChoices.volumePercent, 25);
    EXPECT_FALSE(desktopChoices.vsync);
    EXPECT_EQ(seatDriver(0), Driver::Human);
    EXPECT_EQ(seatDriver(1), Driver::Human) << "a computer seat never comes back unasked";
    EXPECT_TRUE(menuItemChecked(kCommandPlayerTwoHuman));
    keyboardState[0x2D] = 0x80;
    EXPECT_TRUE(readControls(1).turnLeft);
    EXPECT_FALSE(fs::exists(path.string() + ".bad"));
}

// Earlier versions kept the drivers: such a file reads without complaint, its drivers are not
// applied and the next save drops them; a replay's recorded settings still apply them.
TEST_F(SettingsTest, DriversAreNeverKeptButARecordingsStillApply) {
    write(R"({"player1Driver": "hard", "player2Driver": "easy", "pointsToWin": 3})");
    EXPECT_EQ(open(), "");
    EXPECT_EQ(seatDriver(0), Driver::Human);
    EXPECT_EQ(seatDriver(1), Driver::Human);
    EXPECT_EQ(gameState.pointsToWin, 3);
    EXPECT_EQ(appliedSettingsText(), R"({"pointsToWin":3})") << "a replay records what applied";
    command(kCommandPlayerOneComputerNormal);
    command(kCommandDarknessOn);
    EXPECT_FALSE(saved().contains("player1Driver"));
    EXPECT_FALSE(saved().contains("player2Driver"));
    EXPECT_FALSE(fs::exists(path.string() + ".bad"));

    closeSettings();
    startFresh();
    ASSERT_TRUE(applySettingsText(R"({"player1Driver": "hard", "player2Driver": "easy"})"));
    EXPECT_EQ(seatDriver(0), Driver::Hard);
    EXPECT_EQ(seatDriver(1), Driver::Easy);
}

TEST_F(SettingsTest, TheOnlineDialogsOfferTheLastTextsUsedAfterARestart) {
    open();
    const auto answer = [](std::int32_t id, const std::string& text) {
        command(id);
        sim::giveText(text);
        return takeOnlineRequest().kind;
    };
    EXPECT_EQ(answer(kCommandHostOnlineGame, "28770"), OnlineRequestKind::Host);
    // The port is kept as a JSON number, the address to join as the text that was typed.
    EXPECT_EQ(saved()["onlineHostPort"], 28770) << "saved at the answer";
    EXPECT_EQ(answer(kCommandJoinOnlineGame, "10.0.0.2:28771"), OnlineRequestKind::Join);
    EXPECT_EQ(answer(kCommandJoinOnlineGame, "host:0"), OnlineRequestKind::None);
    EXPECT_EQ(saved()["onlineJoinAddress"], "10.0.0.2:28771") << "a refused text is not kept";

    startFresh();
    // startFresh has cleared the remembered texts, so those offered below can only come from the
    // file.
    EXPECT_EQ(open(), "");
    command(kCommandHostOnlineGame);
    EXPECT_EQ(sim::askedText().initialText, "28770");
    command(kCommandJoinOnlineGame);
    EXPECT_EQ(sim::askedText().initialText, "10.0.0.2:28771");
    // Closes the join dialog, which had already taken the place of the host dialog.
    sim::cancelText();
}

TEST_F(SettingsTest, TheRelayIsKeptButNeverRecordedAndTheCommandLinesNeverWritten) {
    write(R"({"pointsToWin": 3, "relay": {"server": "turn:relay.test", "user": "arena",
              "password": "match-password"}})");
    EXPECT_EQ(open(), "");
    EXPECT_EQ(relayConfig.host, "relay.test");
    EXPECT_EQ(relayConfig.port, kDefaultRelayPort);
    EXPECT_EQ(relayConfig.password, "match-password");
    EXPECT_EQ(appliedSettingsText(), R"({"pointsToWin":3})") << "no password in a replay";
    // A run's own relay (the command line's) is used but the file keeps the settings' one.
    relayConfig = {"other.test", 3479, "someone", "else"};
    command(kCommandDarknessOn);
    EXPECT_EQ(saved()["relay"]["server"], "turn:relay.test");
    EXPECT_EQ(saved()["relay"]["password"], "match-password");

    for (const char* bad : {R"({"relay": {"server": "relay.test", "user": "a", "password": "b"}})",
                            R"({"relay": {"server": "turn:relay.test", "user": "a"}})",
                            R"({"relay": "turn:relay.test"})"}) {
        closeSettings();
        startFresh();
        write(bad);
        EXPECT_NE(open(), "") << bad;
        EXPECT_EQ(relayConfig.host, "") << bad;
    }
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideWithOneLineAndReadAsFarAsItGoes) {
    struct DamageCase {
        const char* what;
        std::string text;
        std::string reason;  // in the stderr line
        bool skyCamApplies;  // the valid player1Camera in it still applies
    };
    const std::string skyCam = R"("player1Camera": "sky cam")";
    const DamageCase cases[] = {
        {"cut short", "{" + skyCam + ", \"volume\": 5", "not valid JSON", false},
        {"not an object", "[1, 2]", "not a JSON object", false},
        {"an unknown key", "{" + skyCam + ", \"speed\": 3}", "\"speed\"", true},
        {"points not offered", "{" + skyCam + ", \"pointsToWin\": 4}", "\"pointsToWin\"", true},
        {"a volume not offered", "{" + skyCam + ", \"volume\": 33}", "\"volume\"", true},
        {"a window of no size",
         "{" + skyCam +
             R"(, "window": {"x": 0, "y": 0, "width": 0, "height": 480, "fullscreen": false}})",
         "\"window\"", true},
        {"a snap camera of the wrong type", "{" + skyCam + R"(, "player2SnapCamera": 1})",
         "\"player2SnapCamera\"", true},
        {"bindings cut short", "{" + skyCam + R"(, "bindings": []})", "\"bindings\"", true},
        {"no port to host on", "{" + skyCam + R"(, "onlineHostPort": 65536})", "\"onlineHostPort\"",
         true},
        {"no address to join", "{" + skyCam + R"(, "onlineJoinAddress": "host:0"})",
         "\"onlineJoinAddress\"", true},
        // Every text is bounded: no longer than the dialog it came from takes.
        {"an address longer than the dialog takes",
         "{" + skyCam + R"(, "onlineJoinAddress": ")" +
             std::string(platform::kLongestAskedText, 'a') + R"(:28770"})",
         "\"onlineJoinAddress\"", true},
        // As in a replay: a key given twice, nesting no file of the game holds, a file far
        // larger than any the game writes. 100,000 levels once overflowed the stack.
        {"a key given twice", "{" + skyCam + R"(, "volume": 25, "volume": 50})",
         "field \"volume\" is given twice", false},
        {"nested too deep",
         "{" + skyCam + R"(, "speed": )" + std::string(100000, '[') + std::string(100000, ']') +
             "}",
         "nested deeper than 16", false},
        {"too large", "{" + skyCam + std::string(kLargestSettingsFile, ' ') + "}",
         "larger than 1048576 bytes", false},
        {"a key of a thousand letters", "{" + skyCam + ", \"" + std::string(1000, 'k') + "\": 1}",
         "\"" + std::string(64, 'k') + "...\"", true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        startFresh();
        write(c.text);
        const std::string said = open();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(path)) << "moved aside";
        std::ifstream bad(path.string() + ".bad");
        std::stringstream kept;
        kept << bad.rdbuf();
        EXPECT_EQ(kept.str(), c.text) << "kept as it was";
        EXPECT_EQ(menuItemChecked(kCommandPlayerOneSkyCam), c.skyCamApplies);
        // A replay's header records what applied, not a key that did not (of any length).
        if (c.skyCamApplies) {
            EXPECT_EQ(appliedSettingsText(), R"({"player1Camera":"sky cam"})");
        }
        EXPECT_EQ(gameState.pointsToWin, 5);
        EXPECT_EQ(desktopChoices.volumePercent, 100);
    }
}

// Two games sharing the folder: a save writes what this game changed over what the file holds
// now, so the other game's choices survive it.
TEST_F(SettingsTest, ASaveKeepsWhatAnotherGameSavedMeanwhile) {
    open();
    command(kCommandTenPoints);
    nlohmann::json other = saved();
    other["darkness"] = true;
    other["player1Camera"] = "sky cam";
    write(other.dump(2));

    command(kCommandVolumeQuarter);
    EXPECT_EQ(saved()["volume"], 25) << "this game's change";
    EXPECT_EQ(saved()["pointsToWin"], 10) << "this game's earlier change";
    EXPECT_EQ(saved()["darkness"], true) << "the other game's";
    EXPECT_EQ(saved()["player1Camera"], "sky cam") << "the other game's";
    EXPECT_FALSE(gameState.darkness) << "the other game's choices do not change this one's";

    command(kCommandThreePoints);
    EXPECT_EQ(saved()["pointsToWin"], 3) << "a key this game changes again is written again";
    EXPECT_EQ(saved()["darkness"], true);
    EXPECT_EQ(saved()["volume"], 25);
}

// The save writes a file of its own fresh name and renames it: a link planted under the old
// fixed temporary name is not written through, and nothing is left beside the settings.
TEST_F(SettingsTest, ASaveNeverWritesThroughALinkAndLeavesNoTemporaryFile) {
    open();
    fs::create_directories(path.parent_path());
    const fs::path victim = folder / "victim";
    std::ofstream(victim) << "untouched";
    const fs::path planted = path.string() + ".tmp";
    fs::create_symlink(victim, planted);
    command(kCommandTenPoints);
    EXPECT_EQ(saved()["pointsToWin"], 10);
    std::ifstream in(victim);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "untouched");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.json", "settings.json.tmp"}));
}

}  // namespace
