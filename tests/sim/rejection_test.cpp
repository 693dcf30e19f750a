// arena-sim refuses an invalid scenario line: one message naming the line on stderr, exit
// status 2, the passes before it printed whole and nothing after them, no closing object.
#include <gtest/gtest.h>

#include "arena_sim_run.h"

namespace {

struct BadLine {
    const char* scenario;
    std::int64_t line;         // the line named
    const char* says;          // part of the message
    std::size_t passesBefore;  // passes printed before it
};

TEST(ArenaSimRejects, InvalidLinesWithTheirLineNumber) {
    const BadLine cases[] = {
        {"{}\n{\"ticks\": }\n", 2, "not valid JSON", 1},
        {"[1, 2]\n", 1, "JSON object", 0},
        {"{}\n{}\n{\"tick\": 5}\n", 3, "unknown field \"tick\"", 2},
        {"{\"ticks\": \"5\"}\n", 1, "\"ticks\" must be an integer", 0},
        {"{\"ticks\": -1}\n", 1, "\"ticks\" is out of range", 0},
        {"{\"repeat\": 1.5}\n", 1, "\"repeat\" must be an integer", 0},
        {"{\"repeat\": 0}\n", 1, "\"repeat\" is out of range", 0},
        {"{\"keys\": [30, 256]}\n", 1, "\"keys\" is out of range", 0},
        {"{\"keys\": [\"a\"]}\n", 1, "\"keys\" must be an integer", 0},
        {"{\"keys\": 30}\n", 1, "\"keys\" must be a list", 0},
        {"{\"mouse\": {\"buttons\": [0, 0, 0, 0, 0]}}\n", 1, "more than 4", 0},
        {"{\"mouse\": {\"dx\": 2147483648}}\n", 1, "\"dx\" is out of range", 0},
        {"{\"mouse\": {\"wheel\": 1}}\n", 1, "unknown field \"wheel\" in \"mouse\"", 0},
        {"{\"joystick\": {\"buttons\": [300]}}\n", 1, "\"buttons\" is out of range", 0},
        {"{\"message\": {\"command\": 65536}}\n", 1, "\"command\" is out of range", 0},
        {"{\"message\": {\"key\": 27, \"command\": 40002}}\n", 1, "exactly one", 0},
        {"{\"message\": {\"close\": false}}\n", 1, "\"close\" can only be true", 0},
        {"{\"messages\": [{\"size\": [640]}]}\n", 1, "[width, height]", 0},
        {"{\"header\": {\"counterFrequency\": 0}}\n", 1, "\"counterFrequency\" is out of range", 0},
        {"{\"header\": {\"failSounds\": [\"kNope\"]}}\n", 1, "names no SoundId", 0},
        {"{\"header\": {\"soundSeconds\": {\"x.WAV\": 1}}}\n", 1, "names no sound file", 0},
        {"{\"header\": {\"soundSeconds\": {\"inv1.WAV\": -1}}}\n", 1, ">= 0", 0},
        {"{\"header\": {\"devices\": {\"keyboard\": 1}}}\n", 1, "\"keyboard\" must be true", 0},
        {"{\"header\": {\"clientSize\": [640, 70000]}}\n", 1, "\"clientSize\" is out of range", 0},
        {"{\"header\": {\"speed\": 2}}\n", 1, "unknown field \"speed\" in the header", 0},
        {"{}\n{\"header\": {}}\n", 2, "unknown field \"header\"", 1},
        {"\n\n{\"repeat\": 2}\n   \n{\"x\": 1}\n", 5, "unknown field \"x\"", 2},
        // The replay additions.
        {"{\"header\": {\"version\": 3}}\n", 1, "format version 3 is newer", 0},
        {"{\"header\": {\"version\": 0}}\n", 1, "\"version\" is out of range", 0},
        {"{}\n{\"soundStatus\": [4294967296]}\n", 2, "\"soundStatus\" is out of range", 1},
        {"{\"soundStatus\": 5}\n", 1, "\"soundStatus\" must be a list", 0},
    };
    for (const BadLine& c : cases) {
        const Trace trace = runArenaSim(c.scenario);
        EXPECT_EQ(trace.status, 2) << c.scenario;
        const std::string named = "line " + std::to_string(c.line) + ":";
        EXPECT_NE(trace.errors.find(named), std::string::npos) << c.scenario << trace.errors;
        EXPECT_NE(trace.errors.find(c.says), std::string::npos) << c.scenario << trace.errors;
        EXPECT_EQ(std::count(trace.errors.begin(), trace.errors.end(), '\n'), 1) << trace.errors;
        EXPECT_EQ(trace.passes.size(), c.passesBefore) << c.scenario;
        EXPECT_TRUE(trace.closing.is_null()) << c.scenario;
        EXPECT_TRUE(trace.output.empty() || trace.output.back() == '\n') << c.scenario;
    }
}

TEST(ArenaSimRejects, NothingAfterTheGameHasQuit) {
    // Lines after the quit are not read: a bad one there changes nothing.
    const Trace trace = runArenaSim("{\"message\": {\"key\": 112}}\n{}\n{}\n{\"bad\": 1}\n");
    EXPECT_EQ(trace.status, 0) << trace.errors;
    EXPECT_EQ(trace.passes.size(), 2u);
    EXPECT_EQ(trace.closing, nlohmann::json({{"exit", 0}}));
}

}  // namespace
