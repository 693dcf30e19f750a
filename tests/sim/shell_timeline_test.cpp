// The shell's timelines on the real arena-sim: the first frame, pause and resume, leaving the
// game, the frame-rate caption, and the cameras' zoom, pitch limits and snap.
#include <gtest/gtest.h>

#include "app/menu.h"
#include "arena_sim_run.h"
#include "devices/input_snapshots.h"
#include "game/world.h"
#include "platform/messages.h"

namespace {

using nlohmann::json;

// A run begins paused, so a test that needs moving cycles sends this line first. The message takes
// a pass of its own, which the pass counts and indices below include.
const json kEscape = {{"message", {{"key", platform::kKeyEscape}}}};

// The result is a whole scenario line. The leave cases take only its inner "message" value,
// because they wrap that value in a line themselves.
json command(std::int32_t id) {
    return {{"message", {{"command", id}}}};
}

// A 600 Hz counter: the default pass is 10 ticks, exactly a 60th of a second.
Scenario sixtyPerSecond() {
    Scenario s;
    // The header has to be the scenario's first line and prints no pass, so pass 0 belongs to
    // whatever line a test adds next.
    s.line({{"header", {{"counterFrequency", 600}}}});
    return s;
}

// The pass is compared as a whole object, so a field added to, dropped from or renamed in the
// trace fails here too. The order of the sound calls counts as well: both engines are started and
// then stopped within this one paused pass.
TEST(ShellTimeline, FirstPassOfAPlainScenarioIsAPausedFreshRound) {
    const Trace trace = runArenaSim("{}\n");
    ASSERT_EQ(trace.status, 0) << trace.errors;
    ASSERT_EQ(trace.passes.size(), 1u);
    // A copy, since the trace is const and the matrices are erased from it.
    json pass = trace.passes[0];
    // The view matrices are left out; the camera tests check them.
    pass["players"][0].erase("viewMatrix");
    pass["players"][1].erase("viewMatrix");
    // JSON numbers compare by value, so 13 here matches a printed 13.0. The angles are radians and
    // must match to the last printed digit: 0.17453292 is 10 degrees and 0.017453292 is 1 degree.
    const json expected = json::parse(R"({
        "pass": 0, "rendered": true, "title": "EventLoop",
        "paused": true, "newRoundRequested": false, "roundOpen": true,
        "winnerVisible": true, "winnerBlinkTimer": 0, "jinglePending": true,
        "secondCycleStepPending": true, "frameDelta": 0, "lastFrameCounter": 16666,
        "pointsToWin": 5, "darkness": false,
        "viewportWidth": 640, "viewportHalfHeight": 230,
        "cursorReleased": 1, "cursorCount": 1, "cursorClipped": false,
        "menuChecks": {"40030": false, "40031": true, "40032": false, "40033": false,
                       "40034": true, "40035": false, "40036": true, "40039": true,
                       "40043": false, "40044": true, "40045": false, "40059": false,
                       "40060": true},
        "soundSlots": [0, 1, 2, 3, 4, 5, 6, 7, 8],
        "volumes": [80, 80, 100, 70, 80, 80, 100, 70, 100],
        "sounds": [["play", 3, 1], ["play", 7, 1], ["stop", 3], ["stop", 7],
                   ["stop", 2], ["stop", 6]],
        "players": [
          {"x": -20, "y": 10, "z": 1000, "heading": 0, "direction": 0,
           "headIndex": 0, "corners": [[-20, 1000], [-20, 1000]],
           "crashed": false, "score": 0, "hasWon": false, "timeSinceCrash": 0,
           "wallHeight": 13, "explosionTop": -20, "explosionHalfWidth": 4,
           "fieldOfView": 50, "cameraDistance": -100, "snapCamera": true,
           "turnLatchLeft": true, "turnLatchRight": true,
           "camera": {"x": -20, "y": 10, "z": 970, "pitch": -0.17453292,
                      "yaw": 0.017453292, "roll": 0}},
          {"x": 20, "y": 10, "z": -1000, "heading": 180, "direction": 2,
           "headIndex": 0, "corners": [[20, -1000], [20, -1000]],
           "crashed": false, "score": 0, "hasWon": false, "timeSinceCrash": 0,
           "wallHeight": 13, "explosionTop": -20, "explosionHalfWidth": 4,
           "fieldOfView": 50, "cameraDistance": 100, "snapCamera": true,
           "turnLatchLeft": true, "turnLatchRight": true,
           "camera": {"x": 20, "y": 10, "z": -970, "pitch": 0.17453292,
                      "yaw": 0.017453292, "roll": 0}}]})");
    // On failure the diff lists the steps that turn the expected object into the actual one, which
    // names the fields at fault.
    EXPECT_EQ(pass, expected) << json::diff(expected, pass).dump();
    // A scenario that runs out closes with "end"; a game that quits closes with "exit" and its
    // code.
    EXPECT_EQ(trace.closing, json({{"end", true}}));
}

TEST(ShellTimeline, EscapeStartsPlayAndBothEnginesLooping) {
    const Trace trace = runArenaSim(sixtyPerSecond().line({}).line(kEscape).line({}).text());
    ASSERT_EQ(trace.passes.size(), 3u) << trace.errors;
    const json& resumed = trace.passes[1];
    EXPECT_FALSE(resumed["paused"]);
    EXPECT_EQ(resumed["sounds"], json::parse(R"([["play", 3, 1], ["play", 7, 1]])"));
    EXPECT_EQ(resumed["cursorReleased"], 0);
    EXPECT_EQ(resumed["cursorCount"], -1);
    EXPECT_TRUE(resumed["cursorClipped"]);
    // The engines loop on: nobody starts or stops anything in the next frame.
    EXPECT_EQ(trace.passes[2]["sounds"], json::array());
    // Player 1 starts at z 1000 and rides toward lower z, so a smaller value shows the cycle has
    // moved.
    EXPECT_LT(trace.passes[2]["players"][0]["z"].get<float>(), 1000.0f);
}

struct LeaveCase {
    const char* name;
    json message;
    bool renderedInItsPass;  // the frame of the pass that handled it still runs
    std::int64_t passLines;  // lines printed before the closing object
};

// The scenario holds 1 + 1 + 5 + 1 = 8 passes, so a loop that ran on would print 8 lines. Exit and
// F1 print three: the plain pass, the pass that handles the message and still draws, and one
// without a frame. The close box prints two, as its own pass already draws nothing.
TEST(ShellTimeline, ExitF1AndCloseEndTheLoopWithZero) {
    const LeaveCase cases[] = {
        {"Exit", command(kCommandExit)["message"], true, 3},
        {"F1", {{"key", platform::kKeyF1}}, true, 3},
        {"close box", {{"close", true}}, false, 2},
    };
    for (const LeaveCase& c : cases) {
        const Trace trace = runArenaSim(
            Scenario().line({}).line({{"message", c.message}}).passes(5).line({}).text());
        ASSERT_EQ(trace.status, 0) << c.name << trace.errors;
        ASSERT_EQ(static_cast<std::int64_t>(trace.passes.size()), c.passLines) << c.name;
        EXPECT_EQ(trace.passes[1]["rendered"], c.renderedInItsPass) << c.name;
        EXPECT_FALSE(trace.passes.back()["rendered"]) << c.name << ": no frame after Destroy";
        EXPECT_EQ(trace.closing, json({{"exit", 0}})) << c.name;
    }
}

struct CaptionCase {
    const char* name;
    json header;
    std::vector<std::int64_t> ticks;  // of the first 16 passes (the last repeats)
    std::string caption;
};

// Nothing here resumes play, so the frames are counted while paused. The caption first changes at
// index 15, the sixteenth frame, and index 16 shows that it then stays. In the "one decimal" case
// fifteen passes add no time and the last adds 267380 ticks: 16 / 0.26738 s is 59.84, shown as
// 59.8.
TEST(ShellTimeline, CaptionChangesAfterExactlySixteenFrames) {
    const CaptionCase cases[] = {
        {"default passes", json::object(), {16666}, "EventLoop - 60.0 FPS"},
        {"one decimal",
         json::object(),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 267380},
         "EventLoop - 59.8 FPS"},
        {"zero ticks", json::object(), {0}, "EventLoop - inf FPS"},
        {"slow counter", {{"counterFrequency", 1000}}, {100}, "EventLoop - 10.0 FPS"},
    };
    for (const CaptionCase& c : cases) {
        Scenario s;
        s.line({{"header", c.header}});
        for (int i = 0; i < 17; ++i) {
            // Past the end of the list the last entry is used, so {100} gives 100 ticks to all 17
            // passes. The explicit type is needed because the index and the size differ in type.
            const std::size_t k = std::min<std::size_t>(i, c.ticks.size() - 1);
            s.line({{"ticks", c.ticks[k]}});
        }
        const Trace trace = runArenaSim(s.text());
        ASSERT_EQ(trace.passes.size(), 17u) << c.name << trace.errors;
        for (int i = 0; i < 15; ++i) EXPECT_EQ(trace.passes[i]["title"], "EventLoop") << c.name;
        EXPECT_EQ(trace.passes[15]["title"], c.caption) << c.name;
        EXPECT_EQ(trace.passes[16]["title"], c.caption) << c.name;
    }
}

TEST(ShellTimeline, ZoomNarrowsBelowFiveAndWidensBackToExactlyFifty) {
    // Pass 0 is Escape, passes 1 to 400 hold the key and passes 401 to 800 have it released.
    const Trace trace = runArenaSim(
        sixtyPerSecond().line(kEscape).passes(400, {{"keys", {kKeyPadPlus}}}).passes(400).text());
    ASSERT_EQ(trace.passes.size(), 801u) << trace.errors;
    const auto fov = [&](std::size_t i) {
        return trace.passes[i]["players"][0]["fieldOfView"].get<float>();
    };
    // One pass of zoom at 50 degrees a second, about 0.833. From 50, 54 steps come to about 5 and
    // one more to about 4.167, so the narrowest view may lie up to one step below 5. The extra
    // 0.001 absorbs float rounding.
    const float step = 50.0f / 60.0f;
    float narrowest = fov(400);
    EXPECT_LT(narrowest, 5.0f);
    EXPECT_GT(narrowest, 5.0f - step - 0.001f);
    for (std::size_t i = 1; i <= 400; ++i) EXPECT_LE(fov(i), fov(i - 1));
    for (std::size_t i = 401; i < 801; ++i) EXPECT_GE(fov(i), fov(i - 1));
    // Compared exactly: the way back must end on 50 itself, which repeated float additions alone
    // need not hit.
    EXPECT_EQ(fov(800), 50.0f);
    EXPECT_EQ(trace.passes[800]["players"][1]["fieldOfView"], 50.0f) << "player 2 untouched";
}

struct PitchCase {
    const char* name;
    std::int32_t firstPersonCommand;
    int player;
    json input;
    float pitch;  // where it stops: float of the limit in degrees
};

// The limits have opposite signs for the two players: looking down stops at -15 degrees for player
// 1 and at +15 for player 2, looking up at +89 and -89. The 200 passes of held input are there to
// reach the limit, and the last pass must equal it exactly as a float.
TEST(ShellTimeline, FirstPersonPitchStopsAtItsLimits) {
    const PitchCase cases[] = {
        {"player 1 down",
         kCommandPlayerOneFirstPerson,
         0,
         {{"mouse", {{"dy", 1000}}}},
         static_cast<float>(-15 * kRadiansPerDegree)},
        {"player 1 up",
         kCommandPlayerOneFirstPerson,
         0,
         {{"mouse", {{"dy", -1000}}}},
         static_cast<float>(89 * kRadiansPerDegree)},
        {"player 2 S",
         kCommandPlayerTwoFirstPerson,
         1,
         {{"keys", {kKeyS}}},
         static_cast<float>(15 * kRadiansPerDegree)},
        {"player 2 W",
         kCommandPlayerTwoFirstPerson,
         1,
         {{"keys", {kKeyW}}},
         static_cast<float>(-89 * kRadiansPerDegree)},
    };
    for (const PitchCase& c : cases) {
        const Trace trace = runArenaSim(sixtyPerSecond()
                                            .line(command(c.firstPersonCommand))
                                            .line(kEscape)
                                            .passes(200, c.input)
                                            .text());
        ASSERT_EQ(trace.passes.size(), 202u) << c.name << trace.errors;
        EXPECT_EQ(trace.passes.back()["players"][c.player]["camera"]["pitch"].get<float>(), c.pitch)
            << c.name;
    }
}

TEST(ShellTimeline, TurnSnapsTheYawOnlyWithSnapCamera) {
    // The second button entry is the right one; 0x80 marks it as pressed.
    const json rightTurn = {{"mouse", {{"buttons", {0, 0x80}}}}};
    const Trace snapping = runArenaSim(sixtyPerSecond().line(kEscape).line(rightTurn).text());
    ASSERT_EQ(snapping.passes.size(), 2u) << snapping.errors;
    const json& one = snapping.passes[1]["players"][0];
    EXPECT_EQ(one["direction"], 1);
    EXPECT_EQ(one["heading"], 90);
    // The round starts with a yaw of 1 degree; a quarter turn less is -89, which is 271 on the
    // circle.
    EXPECT_EQ(one["camera"]["yaw"].get<float>(), 4.72984219f) << "271 degrees: one off, on purpose";
    EXPECT_EQ(snapping.passes[1]["sounds"], json::parse(R"([["play", 0, 0]])"));

    // Snap is on at the start, so this command switches it off. It adds a pass before Escape,
    // which puts the turn at index 2 instead of 1.
    const Trace free = runArenaSim(sixtyPerSecond()
                                       .line(command(kCommandPlayerOneSnapCamera))
                                       .line(kEscape)
                                       .line(rightTurn)
                                       .text());
    ASSERT_EQ(free.passes.size(), 3u) << free.errors;
    EXPECT_EQ(free.passes[2]["players"][0]["direction"], 1);
    // The cycle has turned but the camera has not: the yaw is still exactly the starting one.
    EXPECT_EQ(free.passes[2]["players"][0]["camera"]["yaw"].get<float>(), kRoundStartYaw);
}

}  // namespace
