// arena-sim refuses an invalid scenario line: one message naming the line on stderr, exit
// status 2, the passes before it printed whole and nothing after them, no closing object. A trace
// it cannot write ends it with status 1.
#include <gtest/gtest.h>

#include <string>

#include "arena_sim_run.h"
#include "replay/scenario_reader.h"

namespace {

using namespace std::string_literals;

struct BadLine {
    std::string scenario;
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
        {"{\"header\": {\"seats\": [\"human\"]}}\n", 1, "[player 1, player 2]", 0},
        {"{\"header\": {\"seats\": [\"human\", \"expert\"]}}\n", 1, "\"seats\" entries", 0},
        {"{\"header\": {\"seats\": \"hard\"}}\n", 1, "\"seats\" must be a list", 0},
        {"{\"header\": {\"seed\": -1}}\n", 1, "\"seed\" is out of range", 0},
        {"{\"header\": {\"seed\": 1.5}}\n", 1, "\"seed\" must be an integer", 0},
        {"{\"header\": {\"seed\": 18446744073709551616}}\n", 1, "\"seed\"", 0},
        {"{}\n{\"header\": {}}\n", 2, "unknown field \"header\"", 1},
        {"\n\n{\"repeat\": 2}\n   \n{\"x\": 1}\n", 5, "unknown field \"x\"", 2},
        // Numbers beyond a double, known field or not: refused like any bad value.
        {"{}\n{\"ticks\": 1e400}\n", 2, "a number is out of range", 1},
        {"{}\n{\"bogus\": 1e400}\n", 2, "a number is out of range", 1},
        {"{\"ticks\": 1" + std::string(400, '0') + "}\n", 1, "a number is out of range", 0},
        // Whole numbers beyond 64 bits are out of range, not "not integers".
        {"{\"ticks\": 18446744073709551616}\n", 1, "\"ticks\" is out of range", 0},
        {"{\"mouse\": {\"dx\": -99999999999999999999}}\n", 1, "\"dx\" is out of range", 0},
        // The parser's own line count (always 1) is left out: the scenario's line is named.
        {"{}\n{}\n{\"ticks\": }\n", 3, "not valid JSON (column 11:", 2},
        // A NUL would end the line unseen for the JSON reader.
        {"{}\n{\"ticks\": 1}\0{\"bogus\": 1} junk\n"s, 2, "NUL byte", 1},
        {"{\"ticks\": 1, \"ticks\": 2}\n", 1, "field \"ticks\" is given twice", 0},
        {"{\"mouse\": {\"dx\": 1, \"dx\": 1}}\n", 1, "field \"dx\" is given twice", 0},
        {"{\"header\": {\"devices\": {\"mouse\": true}, \"devices\": {}}}\n", 1,
         "field \"devices\" is given twice", 0},
        // The fake counter stops short of overflowing: counterStart plus every pass's ticks.
        {"{\"ticks\": 9223372036854775807}\n{\"ticks\": 9223372036854775807}\n", 2,
         "the counter would pass 2^63-1", 1},
        {"{\"header\": {\"counterStart\": 9223372036854775000}}\n{\"ticks\": 8}\n"
         "{\"ticks\": 400, \"repeat\": 2}\n",
         3, "the counter would pass 2^63-1", 1},
        {"{\"header\": {\"counterFrequency\": 60, \"counterStart\": 9223372036854775800}}\n"
         "{\"repeat\": 8}\n",
         2, "the counter would pass 2^63-1", 0},
        // The replay additions.
        {"{\"header\": {\"version\": 3}}\n", 1, "format version 3 is newer", 0},
        {"{\"header\": {\"version\": 0}}\n", 1, "\"version\" is out of range", 0},
        {"{}\n{\"soundStatus\": [4294967296]}\n", 2, "\"soundStatus\" is out of range", 1},
        {"{\"soundStatus\": 5}\n", 1, "\"soundStatus\" must be a list", 0},
        // Nesting no file of the game holds is refused before the library builds it (its
        // copying and writing recurse: 100,000 levels overflowed the stack).
        {"{\"header\": {\"settings\": {\"a\": " + std::string(100000, '[') +
             std::string(100000, ']') + "}}}\n",
         1, "nested deeper than 16", 0},
        {"{}\n{\"keys\": " + std::string(17, '[') + std::string(17, ']') + "}\n", 2,
         "nested deeper than 16", 1},
        // A line longer than any the game writes is refused without reading it whole.
        {"{}\n{\"ticks\": 1" + std::string(kLongestLine, ' ') + "}\n", 2,
         "the line is longer than 1048576 bytes", 1},
    };
    for (const BadLine& c : cases) {
        const Trace trace = runArenaSim(c.scenario);
        SCOPED_TRACE(c.scenario.substr(0, 120));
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

// A trace that cannot be written is a failure: exit status 1 and one line, never a silent 0.
TEST(ArenaSimFails, WhenTheTraceCannotBeWritten) {
    // Far more than any pipe or output buffer holds.
    const std::string scenario = "{\"repeat\": 5000}\n";
    for (const char* destination : {"> /dev/full", "| head -c 1 > /dev/null"}) {
        const Trace trace = runArenaSimInto(scenario, destination);
        EXPECT_EQ(trace.status, 1) << destination;
        EXPECT_EQ(trace.errors.rfind("arena-sim: cannot write the trace: ", 0), 0u) << trace.errors;
        EXPECT_EQ(std::count(trace.errors.begin(), trace.errors.end(), '\n'), 1) << trace.errors;
    }
}

}  // namespace
