// The online replay: what the recorder writes the player plays back exactly (floats bit for bit,
// equal steps folded, pause presses on their steps), and the reader refuses what is not valid.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "net/online_session.h"
#include "net/protocol.h"
#include "replay/online_replay.h"
#include "replay/online_replay_play.h"
#include "replay/online_replay_reader.h"
#include "replay/scenario_reader.h"

namespace {

// One step of both players as the player hands it to the logic.
struct SeenStep {
    PlayerCommand commands[2];
    bool paused;
    bool snapCamera[2];
};
// Global because seeStep takes no arguments and so has nowhere else to put what it sees. It must
// be emptied before each playback whose steps are counted.
std::vector<SeenStep> seen;

// Passed to the player in place of the game's own step. It runs no logic and only copies the
// globals as the player has set them for this step, so `seen` gains one entry per step played.
void seeStep() {
    seen.push_back({{playerCommands[0], playerCommands[1]},
                    gameState.paused,
                    {gameState.players[0].snapCamera, gameState.players[1].snapCamera}});
}

StepInput look(float yaw, float pitch) {
    StepInput input{};
    input.command.lookYaw = yaw;
    input.command.lookPitch = pitch;
    return input;
}

// Compares the bits because == would call -0.0f and 0.0f equal and so miss a lost sign.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Gives each test a replay file and a header to write into it. A test calls record() first, then
// reads the file with lines() or plays it with play(), which fills `seen`.
class OnlineReplayTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // The process id keeps test processes running side by side off each other's file. Tests
        // within one process share the name, so TearDown has to remove the file.
        path_ = (std::filesystem::temp_directory_path() /
                 ("online-replay-" + std::to_string(::getpid()) + ".jsonl"))
                    .string();
        header_ = {1,
                   {5, true},
                   {12, 90, 30, 60, 12, 90, 30, 60, 240},
                   0x0123456789abcdefull,
                   "2026-12-22T13:22:38Z"};
        seen.clear();
    }
    // Closes the replay before removing its file. This also runs after tests that opened none or
    // left no file, and remove() simply returns false for a path that does not exist.
    void TearDown() override {
        closeOnlineReplay();
        std::filesystem::remove(path_);
    }

    // Records `steps` (both players' inputs of each) and ends with `end`.
    void record(const std::vector<std::pair<StepInput, StepInput>>& steps, const std::string& end) {
        ASSERT_TRUE(startOnlineRecording(header_, path_));
        Snapshot after{};
        for (std::size_t step = 0; step < steps.size(); ++step) {
            // recordOnlineStep is not handed the inputs: it takes them from the session's ring, so
            // both slots of a step must be filled before the call.
            onlineSession.rollback.inputs[0][step % kInputSlots] = steps[step].first;
            onlineSession.rollback.inputs[1][step % kInputSlots] = steps[step].second;
            // Makes the score tell which snapshot was used: after n steps player 2 has n - 1
            // points, and the summary must show that last value.
            after.game.players[1].score = static_cast<std::int32_t>(step);
            recordOnlineStep(static_cast<std::int64_t>(step), after);
        }
        ASSERT_EQ(stopOnlineRecording(end), static_cast<std::int64_t>(steps.size()));
    }

    // The file's lines in order: the header first, then the steps with equal neighbours folded,
    // then the summary.
    std::vector<std::string> lines() const {
        std::ifstream in(path_);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

    // Plays the file to its end; the last outcome and its message.
    ReplayStep play(std::string& message) {
        // Holds what opening says, apart from `message`, which is for the playing. The check below
        // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        std::string said;
        EXPECT_TRUE(openOnlineReplay(path_, said)) << said;
        startOnlineReplayMatch();
        ReplayStep outcome;
        // The condition does all the work, one step a turn, and the loop ends on the first outcome
        // other than Ran.
        while ((outcome = playOnlineReplayStep(seeStep, message)) == ReplayStep::Ran) {
        }
        return outcome;
    }

    std::string path_;
    OnlineReplayHeader header_{};
};

TEST_F(OnlineReplayTest, PlaysBackEveryInputBitForBit) {
    // Within what a player can give: the network's largest look input and its neighbour.
    const float awkward[] = {-0.0f,
                             0.1f,
                             1.0f / 3.0f,
                             -123.456f,
                             kLargestLookInput,
                             -FLT_TRUE_MIN,
                             FLT_MIN,
                             std::nextafter(kLargestLookInput, 0.0f),
                             1e-7f,
                             -kLargestLookInput};
    std::vector<std::pair<StepInput, StepInput>> steps;
    // Ten steps, each taking its value through player 1's yaw, negated through the pitch, and
    // through player 2's pitch. No two neighbours are equal, so none of them fold.
    for (float value : awkward) steps.push_back({look(value, -value), look(0.0f, value)});
    StepInput turning{};
    turning.command.turnLeft = true;
    turning.command.zoom = true;
    for (int i = 0; i < 5; ++i) steps.push_back({turning, StepInput{}});
    StepInput pressed = turning;
    // A press toggles the pause. Player 1 pauses at step 15 and player 2 resumes at step 16, so
    // the last step runs unpaused.
    pressed.pause = true;
    steps.push_back({pressed, StepInput{}});
    steps.push_back({StepInput{}, pressed});
    // Player 2's snap camera starts on; the last step's choice turns it off.
    StepInput snapOff{};
    snapOff.camera = kCameraSkyCam | kCameraSnapChanged;
    steps.push_back({StepInput{}, snapOff});
    record(steps, "The other player left the match.");

    std::string message;
    ASSERT_EQ(play(message), ReplayStep::Ended);
    EXPECT_EQ(message, "The other player left the match.");
    // Must stop the test on a mismatch, since the loop below indexes `seen` by the recorded steps.
    ASSERT_EQ(seen.size(), steps.size());
    bool paused = false;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const StepInput* given[2] = {&steps[step].first, &steps[step].second};
        for (int p = 0; p < 2; ++p) {
            const PlayerCommand& got = seen[step].commands[p];
            const PlayerCommand& want = given[p]->command;
            EXPECT_TRUE(sameBits(got.lookYaw, want.lookYaw)) << got.lookYaw << " " << want.lookYaw;
            EXPECT_TRUE(sameBits(got.lookPitch, want.lookPitch));
            EXPECT_EQ(got.turnLeft, want.turnLeft);
            EXPECT_EQ(got.turnRight, want.turnRight);
            EXPECT_EQ(got.zoom, want.zoom);
        }
        // The toggle comes before the comparison because a press already counts in its own step.
        // Presses by both players in one step would count here as one toggle.
        if (given[0]->pause || given[1]->pause) paused = !paused;
        EXPECT_EQ(seen[step].paused, paused);
        // kCameraKept means no choice was made, so the snap camera is still on as it started. This
        // shortcut holds only because the one step with a choice is the last; a kept step after it
        // would need the state tracked.
        EXPECT_EQ(seen[step].snapCamera[1], given[1]->camera == kCameraKept);
    }
    // Five equal steps are one line; -0.0 and 0.0 are different inputs and are not folded.
    const std::vector<std::string> all = lines();
    // 18 steps make 16 lines: the header, 10 awkward values, 1 folded line, 3 single steps and the
    // summary.
    EXPECT_EQ(all.size(), 1 + std::size(awkward) + 1 + 3 + 1);
    // Looks for the exact text, so key order counts too. Fields left at their defaults are not
    // written, which makes the idle player {}.
    EXPECT_NE(std::find(all.begin(), all.end(),
                        "{\"inputs\":[{\"left\":true,\"zoom\":true},{}],\"repeat\":5}"),
              all.end());
    const ReplaySummary summary = readSummary(all.back());
    EXPECT_EQ(summary.steps, static_cast<std::int64_t>(steps.size()));
    // 18 steps, so the score record() set last is 17.
    EXPECT_EQ(summary.score[1], static_cast<std::int32_t>(steps.size() - 1));
}

TEST_F(OnlineReplayTest, HeaderReadsBackAsWritten) {
    record({{StepInput{}, StepInput{}}}, "");
    const OnlineReplayHeader h = readOnlineReplayHeader(lines().front());
    EXPECT_EQ(h.localPlayer, 1);
    EXPECT_EQ(h.settings.pointsToWin, 5);
    EXPECT_TRUE(h.settings.darkness);
    EXPECT_EQ(h.fingerprint, header_.fingerprint);
    EXPECT_EQ(h.started, header_.started);
    EXPECT_EQ(h.soundSteps[8], 240);
    EXPECT_TRUE(looksLikeOnlineReplay(lines().front()));
    // The other kind of replay also has a "header"; what tells them apart is the "online" object
    // inside it.
    EXPECT_FALSE(looksLikeOnlineReplay("{\"header\":{\"version\":2}}"));
}

// A replay cut short or damaged plays up to the damage and says where.
TEST_F(OnlineReplayTest, DamagePlaysUpToItAndSaysWhere) {
    record({{StepInput{}, StepInput{}},
            {look(1.0f, 0.0f), StepInput{}},
            {StepInput{}, look(2.0f, 0.0f)}},
           "done");
    const std::vector<std::string> all = lines();
    struct Damage {
        const char* name;
        std::vector<std::string> lines;
        // Steps handed to seeStep before the damage was met. With all[2] cut, only the step of
        // all[1] plays, which gives 1.
        std::size_t stepsPlayed;
        const char* said;
    };
    // The header stays whole in each case, because play() expects the opening to succeed and the
    // damage to show only while stepping. The overlong line is padded with spaces inside valid
    // JSON, so its length is the only thing wrong with it.
    const Damage cases[] = {
        {"no summary", {all[0], all[1], all[2]}, 2, "without its summary: it was cut short"},
        {"a line cut",
         {all[0], all[1], all[2].substr(0, 10), all[3], all[4]},
         1,
         "line 3: not valid JSON"},
        {"a step missing", {all[0], all[1], all[3], all[4]}, 2, "line 4: the summary says 3 steps"},
        {"an unknown field",
         {all[0], "{\"inputs\":[{},{}],\"turbo\":1}"},
         0,
         "line 2: unknown field \"turbo\""},
        {"a line longer than any the game writes",
         {all[0], all[1], "{\"inputs\":[{},{}]" + std::string(kLongestLine, ' ') + "}", all[4]},
         1,
         "line 3: the line is longer than 1048576 bytes"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope closes the stream, which flushes the lines to disk before play()
            // opens the file.
            std::ofstream out(path_, std::ios::trunc);
            for (const std::string& line : c.lines) out << line << '\n';
        }
        seen.clear();
        std::string message;
        EXPECT_EQ(play(message), ReplayStep::Damaged);
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_EQ(seen.size(), c.stepsPlayed);
        closeOnlineReplay();
    }
}

TEST(OnlineReplayReader, RefusesWhatIsNotValid) {
    // The fields of a valid header without the closing braces, so that header() can append a
    // change to them.
    const std::string good =
        "\"version\":1,\"player\":2,\"pointsToWin\":3,\"darkness\":false,\"stepsPerSecond\":120,"
        "\"fingerprint\":\"00000000000000ff\",\"started\":\"x\","
        "\"soundSteps\":[1,2,3,4,5,6,7,8,9]";
    const auto header = [&](const std::string& change) {
        return "{\"header\":{\"online\":{" + good + change + "}}}";
    };
    // The unchanged header must read, or the "seats" case below would prove nothing about the
    // added field. The file counts players from 1 and the program from 0, so "player":2 becomes 1.
    EXPECT_EQ(readOnlineReplayHeader(header("")).localPlayer, 1);
    struct Case {
        // A std::string, not a const char*, because the last case goes on past a NUL: 18
        // characters of valid JSON, the NUL and an x make its 20.
        std::string line;
        bool isHeader;
        const char* said;
    };
    // 1e39 does not fit a float and fails as JSON, while 3.4e38 fits and is refused only as a look
    // no player can give. The repeat limit is 7 days of 86400 seconds at 120 steps each, 72576000.
    // The 100000 brackets must be stopped by the depth limit, since a parser that recursed that
    // far could exhaust the stack.
    const Case cases[] = {
        {"{\"header\":{\"online\":{\"version\":2}}}", true, "version 2 is newer"},
        {"{\"header\":{\"version\":2,\"clientSize\":[640,480]}}", true, "not an online match's"},
        {header(",\"seats\":1"), true, "unknown field \"seats\""},
        {"{\"header\":{\"online\":{\"version\":1}}}", true, "\"player\" is missing"},
        {"{\"header\":{\"online\":{\"version\":1,\"player\":3}}}", true,
         "\"player\" is out of range"},
        {"{\"inputs\":[{\"yaw\":1e39},{}]}", false, "not valid JSON"},
        {"{\"inputs\":[{\"yaw\":\"1\"},{}]}", false, "\"yaw\" must be a number"},
        {"{\"inputs\":[{\"left\":1},{}]}", false, "\"left\" must be true or false"},
        {"{\"inputs\":[{}]}", false, "[player 1, player 2]"},
        {"{\"inputs\":[{},{}],\"repeat\":0}", false, "\"repeat\" is out of range"},
        {"{\"inputs\":[{},{}],\"repeat\":18446744073709551615}", false, "out of range"},
        {"{\"inputs\":[{\"yaw\":NaN},{}]}", false, "not valid JSON"},
        // The network's own rule for an input: a look its packets carry, a camera choice of 4
        // bits whose snap setting comes with its "changed" bit.
        {"{\"inputs\":[{\"yaw\":3.4e38},{}]}", false, "player 1's input is none a player can"},
        {"{\"inputs\":[{},{\"pitch\":-1000001}]}", false, "player 2's input is none"},
        {"{\"inputs\":[{},{\"camera\":255}]}", false, "player 2's input is none"},
        {"{\"inputs\":[{\"camera\":8},{}]}", false, "player 1's input is none"},
        // A week of steps at most: 2^63 - 1 would play for ever.
        {"{\"inputs\":[{},{}],\"repeat\":9223372036854775807}", false,
         "\"repeat\" is out of range (1..72576000)"},
        {"{\"inputs\":[{},{}],\"inputs\":[{},{}]}", false, "field \"inputs\" is given twice"},
        {"{\"inputs\":[{},{}],\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         false, "nested deeper than 16"},
        {"{\"header\":{\"online\":" + std::string(100000, '[') + std::string(100000, ']') + "}}",
         true, "nested deeper than 16"},
        {std::string("{\"inputs\":[{},{}]}\0x", 20), false, "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            if (c.isHeader) {
                readOnlineReplayHeader(c.line);
            } else {
                readOnlineStepLine(c.line);
            }
            // Reached only when the reader threw nothing. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << "read";
        } catch (const ScenarioError& error) {
            EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
        }
    }
}

// What is not a regular file is refused at once: a FIFO would hold the open for good, a folder
// reads as nothing.
TEST_F(OnlineReplayTest, RefusesAFifoOrAFolderAtOnce) {
    const struct {
        const char* what;
        // mkfifo and mkdir both return 0 on success, so one check serves both cases.
        int (*make)(const char* path);
    } cases[] = {
        {"a FIFO", [](const char* path) { return ::mkfifo(path, 0600); }},
        {"a folder", [](const char* path) { return ::mkdir(path, 0700); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both calls fail if something already stands at the path, so it is cleared first.
        std::filesystem::remove_all(path_);
        ASSERT_EQ(c.make(path_.c_str()), 0);
        std::string said;
        // Opening a FIFO to read normally waits for a writer and none comes here, so if the check
        // on the file's type came after the open, this test would hang instead of failing.
        EXPECT_FALSE(openOnlineReplay(path_, said));
        EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
        std::filesystem::remove_all(path_);
    }
}

}  // namespace
