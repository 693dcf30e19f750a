// The replay recorder and the replay folder: what a recording holds read back with the scenario
// reader, a write that fails, the folder's naming and its newest-50 rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay_session.h"
#include "game/game_state.h"
#include "platform/replay_recorder.h"
#include "platform/window.h"
#include "replay/replay_folder.h"
#include "replay/replay_menu.h"
#include "replay/replay_watch.h"
#include "replay/scenario_reader.h"

namespace fs = std::filesystem;

namespace {

using platform::Message;
using platform::MessageKind;

// A fresh folder under the system's temporary folder, removed afterwards.
struct TempFolder {
    TempFolder() {
        char name[] = "/tmp/replay-test-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string path;
};

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One recorded pass: ticks, then what the game read in it.
void pass(std::int64_t ticks, std::vector<std::uint8_t> keysDown = {},
          std::vector<std::uint32_t> statuses = {}) {
    platform::recordPassStart(ticks);
    std::uint8_t keys[256] = {};
    for (std::uint8_t code : keysDown) keys[code] = 0x80;
    platform::recordKeyboard(keys);
    platform::recordMouse({});
    for (std::uint32_t status : statuses) platform::recordSoundStatus(status);
}

TEST(ReplayRecorder, WritesAReplayTheScenarioReaderReadsBack) {
    TempFolder folder;
    const std::string path = folder.path + "/run.jsonl";
    ASSERT_TRUE(platform::startRecording(path));
    platform::recordCounterStart(5000, 1000);
    platform::recordKeyboardOpened(true);
    platform::recordMouseOpened(true);
    platform::recordJoystickOpened(false);
    platform::recordSoundDeviceOpened(true);
    platform::recordMessage({MessageKind::Size, 0, 640, 461});  // the window's own: the header's
    pass(0);
    platform::recordMessage({MessageKind::KeyDown, 27, 0, 0});
    pass(16, {}, {5});
    pass(17, {0x33}, {5});
    pass(17, {0x33}, {5});  // alike and without messages: folded into the line before
    pass(17, {0x33}, {5});
    // Posted after the pass took its message (as the menu bar does): the next pass's.
    platform::recordMessage({MessageKind::Command, 40032, 0, 0});
    pass(16, {}, {0, 0});
    platform::recordMessage({MessageKind::Close, 0, 0, 0});
    pass(16);
    EXPECT_EQ(platform::stopRecording("\"score\":[2,5]"), 7);

    const std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 7u);
    const ReplaySummary summary = readSummary(lines.back());
    EXPECT_EQ(summary.passes, 7);
    EXPECT_DOUBLE_EQ(summary.seconds, 0.099);
    EXPECT_TRUE(summary.scored);
    EXPECT_EQ(summary.score[0], 2);
    EXPECT_EQ(summary.score[1], 5);
    const ScenarioHeader header = readHeader(lines[0]);
    EXPECT_EQ(header.version, platform::kReplayFormatVersion);
    EXPECT_EQ(header.counterFrequency, 1000);
    EXPECT_EQ(header.counterStart, 5000);
    EXPECT_EQ(header.clientWidth, 640);
    EXPECT_EQ(header.clientHeight, 461);
    EXPECT_TRUE(header.keyboard && header.mouse && header.soundDevice);
    EXPECT_FALSE(header.joystick);

    std::vector<PassLine> passes;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        passes.push_back(readPassLine(lines[i], 1000, 1 << 30));
    EXPECT_EQ(passes[0].ticks, 0);
    EXPECT_TRUE(passes[0].messages.empty());
    ASSERT_EQ(passes[1].messages.size(), 1u);
    EXPECT_EQ(passes[1].messages[0].kind, MessageKind::KeyDown);
    EXPECT_EQ(passes[1].soundStatus, std::vector<std::uint32_t>{5});
    EXPECT_EQ(passes[2].repeat, 3);
    EXPECT_EQ(passes[2].keys[0x33], 0x80);
    ASSERT_EQ(passes[3].messages.size(), 1u);
    EXPECT_EQ(passes[3].messages[0].code, 40032);
    EXPECT_EQ(passes[3].soundStatus, (std::vector<std::uint32_t>{0, 0}));
    ASSERT_EQ(passes[4].messages.size(), 1u);
    EXPECT_EQ(passes[4].messages[0].kind, MessageKind::Close);
}

TEST(ReplayRecorder, ATakenOverRunBeginsWithTheWatchedPassesAndGoesOn) {
    TempFolder folder;
    const std::string watchedPath = folder.path + "/watched.jsonl";
    const std::vector<std::string> watched = {
        R"({"header":{"version":2,"counterFrequency":1000,"counterStart":0}})",
        R"({"ticks":16,"messages":[{"key":27}]})", R"({"ticks":16,"keys":[51],"repeat":5})",
        R"({"ticks":17})", R"({"summary":{"passes":7,"seconds":0.113}})"};
    {
        std::ofstream out(watchedPath);
        for (const std::string& line : watched) out << line << "\n";
    }
    std::string why;
    ASSERT_TRUE(openWatchedReplay(watchedPath, why)) << why;
    startWatchedPlayback();
    // Taken over after `passes`: the lines whole up to them, the one taken over in cut.
    struct Case {
        std::int64_t passes;
        std::vector<std::string> lines;  // after the header
        std::int64_t ticks;
    };
    const Case cases[] = {
        {0, {}, 0},
        {1, {watched[1]}, 16},
        {2, {watched[1], R"({"ticks":16,"keys":[51]})"}, 32},
        {4, {watched[1], R"({"ticks":16,"keys":[51],"repeat":3})"}, 64},
        {6, {watched[1], watched[2]}, 96},
        {7, {watched[1], watched[2], watched[3]}, 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("taken over after pass " + std::to_string(c.passes));
        std::int64_t ticks = -1;
        std::int64_t frequency = 0;
        const std::string prefix = watchedReplayPrefix(c.passes, ticks, frequency, why);
        std::string want = watched[0] + "\n";
        for (const std::string& line : c.lines) want += line + "\n";
        EXPECT_EQ(prefix, want);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(frequency, 1000);
    }
    std::int64_t ticks = 0;
    std::int64_t frequency = 0;
    EXPECT_EQ(watchedReplayPrefix(8, ticks, frequency, why), "");
    EXPECT_NE(why.find("line 5: the file ends before the pass watched"), std::string::npos) << why;

    // The recording goes on after the prefix: its passes and seconds count the watched ones.
    const std::string path = folder.path + "/taken-over.jsonl";
    const std::string prefix = watchedReplayPrefix(4, ticks, frequency, why);
    ASSERT_TRUE(platform::continueRecording(path, prefix, 4, ticks, frequency));
    platform::recordMessage({MessageKind::KeyDown, 27, 0, 0});
    pass(20, {0x34});
    EXPECT_EQ(platform::stopRecording(), 5);
    stopWatching();
    const std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n", prefix);
    const PassLine live = readPassLine(lines[3], 1000, 1 << 30);
    EXPECT_EQ(live.ticks, 20);
    ASSERT_EQ(live.messages.size(), 1u);
    EXPECT_EQ(live.keys[0x34], 0x80);
    const ReplaySummary summary = readSummary(lines[4]);
    EXPECT_EQ(summary.passes, 5);
    EXPECT_DOUBLE_EQ(summary.seconds, 0.084);
}

TEST(ReplayRecorder, AFullDiskGivesOneWarningAndKeepsNothing) {
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(platform::startRecording("/dev/full"));
    platform::recordCounterStart(0, 1000);
    // Far more than one hand-over's worth, so the writer meets the full disk before the stop.
    for (int i = 0; i < 20000; ++i) pass(i % 7, {0x10});
    EXPECT_EQ(platform::stopRecording(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("replay not recorded (/dev/full: No space left on device)"),
              std::string::npos)
        << said;
    EXPECT_FALSE(platform::recordingActive());
}

TEST(ReplayRecorder, RefusesAFileThatCannotBeMade) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::startRecording("/nonexistent-folder/run.jsonl"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("replay not recorded"),
              std::string::npos);
    EXPECT_FALSE(platform::recordingActive());
    pass(16);  // reports go nowhere
    EXPECT_EQ(platform::stopRecording(), 0);
}

class ReplayFolderTest : public ::testing::Test {
   protected:
    void SetUp() override {
        for (Saved& saved : saved_) {
            const char* old = std::getenv(saved.name);
            saved.had = old != nullptr;
            saved.value = old ? old : "";
        }
        setenv("XDG_DATA_HOME", data_.path.c_str(), 1);
    }
    void TearDown() override {
        for (const Saved& saved : saved_) {
            if (saved.had) {
                setenv(saved.name, saved.value.c_str(), 1);
            } else {
                unsetenv(saved.name);
            }
        }
    }
    std::string folder() const { return data_.path + "/cycle-arena/replays"; }
    TempFolder data_;
    // The environment the tests change, put back after each.
    struct Saved {
        const char* name;
        bool had = false;
        std::string value;
    };
    Saved saved_[2] = {{"XDG_DATA_HOME", false, ""}, {"HOME", false, ""}};
};

TEST_F(ReplayFolderTest, TheFolderFollowsXdgDataHomeThenHome) {
    EXPECT_EQ(replayFolder(), folder());
    setenv("XDG_DATA_HOME", "", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(replayFolder(), "/home/someone/.local/share/cycle-arena/replays");
    // A relative XDG_DATA_HOME is ignored: replays never land under the current folder.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(replayFolder(), "/home/someone/.local/share/cycle-arena/replays");
}

// Fifty replays whose names sort after the new one (a clock that was once set late): the run
// just recorded stays all the same, with the 49 newest of the others.
TEST_F(ReplayFolderTest, TheRunJustRecordedStaysWhenOlderNamesSortAfterIt) {
    fs::create_directories(folder());
    for (int minute = 10; minute < 60; ++minute) {
        std::ofstream(folder() + "/2099-01-01_10-" + std::to_string(minute) + "-00.jsonl")
            << "{}\n";
    }
    ASSERT_TRUE(beginRunRecording());
    const std::string recorded = runRecordingPath();
    pass(16);
    endRunRecording();
    EXPECT_TRUE(fs::exists(recorded));
    const std::vector<std::string> kept = replayFiles(folder());
    EXPECT_EQ(kept.size(), kKeptReplays);
    EXPECT_FALSE(fs::exists(folder() + "/2099-01-01_10-10-00.jsonl")) << "the oldest by name";
}

TEST_F(ReplayFolderTest, KeepsTheNewestFiftyAndNothingOfAnEmptyRun) {
    fs::create_directories(folder());
    // Older runs, named as the game names them, and a file of someone else's that stays.
    for (int day = 1; day <= 28; ++day) {
        for (int hour : {10, 11}) {
            std::ostringstream name;
            name << folder() << "/2020-01-" << (day < 10 ? "0" : "") << day << "_" << hour
                 << "-00-00.jsonl";
            std::ofstream(name.str()) << "{}\n";
        }
    }
    std::ofstream(folder() + "/notes.txt") << "mine\n";
    ASSERT_EQ(replayFiles(folder()).size(), 56u);

    // A run with no pass leaves nothing and removes nothing.
    ASSERT_TRUE(beginRunRecording());
    endRunRecording();
    EXPECT_EQ(replayFiles(folder()).size(), 56u);

    ASSERT_TRUE(beginRunRecording());
    pass(16);
    endRunRecording();
    const std::vector<std::string> kept = replayFiles(folder());
    ASSERT_EQ(kept.size(), kKeptReplays);
    // The new run is the newest; the oldest of the old ones went.
    EXPECT_GT(fs::path(kept[0]).filename().string(), "2020");
    EXPECT_EQ(fs::path(kept.back()).filename().string(), "2020-01-04_11-00-00.jsonl");
    EXPECT_TRUE(fs::exists(folder() + "/notes.txt"));
}

TEST_F(ReplayFolderTest, AFolderThatCannotBeMadeGivesOneWarning) {
    // A file where the folder should be: no permission bits stop root, this does.
    std::ofstream(data_.path + "/cycle-arena") << "in the way\n";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(beginRunRecording());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("replay not recorded"), std::string::npos);
    endRunRecording();
}

TEST(ReplayMenu, EachRowShowsTheDateTheLengthTheScoreAndTheKind) {
    TempFolder folder;
    const std::string header = "{\"header\":{\"version\":2}}\n{\"ticks\":16}\n";
    struct Row {
        const char* file;
        std::string text;
        const char* shown;  // "": not offered
    };
    // A whole online header whose machine was `player` (0: it watched).
    const auto onlineHeader = [](int player) {
        std::string soundSteps;
        for (std::int32_t role = 0; role < kSoundRoleCount; ++role) {
            soundSteps += (role > 0 ? "," : "") + std::to_string(10);
        }
        return "{\"header\":{\"online\":{\"version\":1,\"player\":" + std::to_string(player) +
               ",\"pointsToWin\":3,\"darkness\":false,\"stepsPerSecond\":120,"
               "\"fingerprint\":\"0123456789abcdef\",\"started\":\"2026-12-22T11:05:10Z\","
               "\"soundSteps\":[" +
               soundSteps + "]}}}\n";
    };
    const std::string onlineSummary =
        "{\"inputs\":[{},{}],\"repeat\":2400}\n{\"summary\":{\"steps\":2400,\"seconds\":20.000,"
        "\"score\":[1,3],\"end\":\"The match is over.\"}}\n";
    const Row rows[] = {
        {"2026-12-22_11-01-38.jsonl",
         header + "{\"summary\":{\"passes\":1,\"seconds\":95.5,\"score\":[2,5]}}\n",
         "2026-12-22 11:01:38   1:35   2 : 5   local"},
        // A run that won matches along the way says so beside its last score.
        {"2026-12-22_11-01-40.jsonl",
         header + "{\"summary\":{\"passes\":9,\"seconds\":300,\"score\":[2,0],"
                  "\"won\":[1,0]}}\n",
         "2026-12-22 11:01:40   5:00   2 : 0   local, matches won 1 : 0"},
        // Still recorded or cut short (no summary), a summary that is not valid, nothing played
        // (a join that found no game), under a second: not offered.
        {"2026-12-22_11-02-00.jsonl", header, ""},
        {"2026-12-22_11-03-00-2.jsonl", header + "{\"summary\":{\"seconds\":\"long\"}}\n", ""},
        {"2026-12-22_11-04-00.jsonl", header + "{\"summary\":{\"passes\":0,\"seconds\":3}}\n", ""},
        {"2026-12-22_11-04-10.jsonl", header + "{\"summary\":{\"passes\":5,\"seconds\":0.4}}\n",
         ""},
        // A length no column holds shows as the longest it holds, never as an overflowed number.
        {"2026-12-22_11-04-20.jsonl",
         header + "{\"summary\":{\"passes\":5,\"seconds\":1e300,\"score\":[0,1]}}\n",
         "2026-12-22 11:04:20   99:59   0 : 1   local"},
        // An online match's replay: its steps' length, its score, that it was online.
        {"2026-12-22_11-05-00.jsonl",
         "{\"header\":{\"online\":{\"version\":1}}}\n{\"inputs\":[{},{}],\"repeat\":2400}\n"
         "{\"summary\":{\"steps\":2400,\"seconds\":20.000,\"score\":[1,3],"
         "\"end\":\"The other player left the match.\"}}\n",
         "2026-12-22 11:05:00   0:20   1 : 3   online"},
        // One its machine watched, and one it played, as their headers say.
        {"2026-12-22_11-05-10.jsonl", onlineHeader(0) + onlineSummary,
         "2026-12-22 11:05:10   0:20   1 : 3   online, watched"},
        {"2026-12-22_11-05-20.jsonl", onlineHeader(2) + onlineSummary,
         "2026-12-22 11:05:20   0:20   1 : 3   online, as player 2"},
    };
    for (const Row& row : rows) {
        const std::string path = folder.path + "/" + row.file;
        std::ofstream(path) << row.text;
        EXPECT_EQ(replayRow(path), row.shown) << row.file;
    }
}

// A listed file that is no replay is refused in the window before anything of the running game
// is left: the match goes on as it stood.
TEST(ReplayMenu, AChosenFileThatIsNoReplayIsRefusedAndTheGameGoesOn) {
    TempFolder folder;
    const std::string path = folder.path + "/2026-12-22_11-01-38.jsonl";
    std::ofstream(path) << "GIF89a not a replay\n";
    gameState.players[0].score = 2;
    ::testing::internal::CaptureStderr();
    askToWatch(path);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path + ": line 1"), std::string::npos) << said;
    EXPECT_TRUE(platform::dialogShown()) << "the refusal is said in the window";
    EXPECT_FALSE(watchingReplay());
    EXPECT_EQ(gameState.players[0].score, 2);
    platform::closeDialog();
    gameState = initialGameState();
}

// A link in the folder, even one named as a replay, is not listed: the list never reaches a
// file outside the folder.
TEST(ReplayMenu, TheListHoldsOnlyTheFoldersOwnRegularFiles) {
    TempFolder folder;
    TempFolder outside;
    const std::string kept = folder.path + "/2026-12-22_11-01-38.jsonl";
    std::ofstream(kept) << "{}\n";
    std::ofstream(outside.path + "/secret.jsonl") << "{}\n";
    fs::create_symlink(outside.path + "/secret.jsonl", folder.path + "/2026-12-22_12-00-00.jsonl");
    fs::create_directory(folder.path + "/2026-12-22_13-00-00.jsonl");
    EXPECT_EQ(replayFiles(folder.path), std::vector<std::string>{kept});
}

}  // namespace
