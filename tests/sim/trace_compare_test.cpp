// The golden comparison names the pass and the field of a change, finds changes that only the
// bytes show, and stays silent on identical traces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trace_compare.h"

namespace {

// Two passes and the closing object, shaped like arena-sim's trace.
const std::string kTrace =
    R"({"pass": 0, "paused": true, "players": [{"x": -20, "camera": {"yaw": 0.017453292}}, {"x": 20, "camera": {"yaw": 0.017453292}}]})"
    "\n"
    R"({"pass": 1, "paused": false, "players": [{"x": -20, "camera": {"yaw": 0.017453292}}, {"x": 25, "camera": {"yaw": 0.5}}]})"
    "\n"
    R"({"exit": 0})"
    "\n";

// `text` with the first `from` at or after `after` replaced by `to`.
std::string changed(std::string text, const std::string& from, const std::string& to,
                    std::size_t after = 0) {
    // A search text that no longer occurs in the trace fails the test by name, instead of quietly
    // comparing an unchanged trace. The early return also keeps replace from throwing on npos.
    const std::size_t at = text.find(from, after);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The character before this position is the second line's "{", so cutting at kSecondPass - 1 keeps
// exactly the first line with its line break. kTrace must be defined above, since constants in one
// file are initialized in order.
const std::size_t kSecondPass = kTrace.find("\"pass\": 1");

// expected holds the complete report in order, so an extra or reordered line fails the case as
// well.
struct Case {
    const char* name;
    std::string actual;
    std::vector<std::string> expected;
};

TEST(TraceCompare, NamesThePassAndFieldOfEachChange) {
    // In the "printed another way" case, the second line has 93 characters up to and including
    // "25", alike on both sides. The first difference is at index 93, reported as column 94.
    const Case cases[] = {
        {"identical", kTrace, {}},
        {"a nested float",
         changed(kTrace, "\"yaw\": 0.5", "\"yaw\": 0.25"),
         {"pass 1, players[1].camera.yaw: golden 0.5, now 0.25"}},
        {"two fields of one pass",
         changed(changed(kTrace, "\"x\": 25", "\"x\": 26"), "false", "true", kSecondPass),
         {"pass 1, paused: golden false, now true", "pass 1, players[1].x: golden 25, now 26"}},
        {"a field gone",
         changed(kTrace, "\"paused\": true, ", ""),
         {"pass 0, paused: golden true, now missing"}},
        {"a field added",
         changed(kTrace, "{\"exit\": 0}", "{\"exit\": 0, \"extra\": 1}"),
         {"the closing line, extra: not in golden, now 1"}},
        {"a list that got shorter",
         changed(kTrace, "{\"x\": -20, \"camera\": {\"yaw\": 0.017453292}}, ", ""),
         {"pass 0, players: golden 2 entries, now 1"}},
        {"a pass missing",
         kTrace.substr(0, kSecondPass - 1) + "{\"exit\": 0}\n",
         {"line 2: golden has pass 1, now the closing line",
          "the closing line: in golden, now missing"}},
        {"the same number printed another way",
         changed(kTrace, "\"x\": 25", "\"x\": 25.0"),
         {"pass 1: the same values written differently from column 94: golden \", \"camera\": "
          "{\"yaw\": 0.5}\", now \".0, \"camera\": {\"yaw\": 0.\""}},
        {"no final line break",
         kTrace.substr(0, kTrace.size() - 1),
         {"the traces differ only in their final line break"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(traceDifferences(kTrace, c.actual, 10), c.expected) << c.name;
    }
}

// Turning every 2 into a 3 alters four fields of pass 0 alone: x and yaw of both players. The
// limit of 3 is thus reached while compareValues is still inside the first line.
TEST(TraceCompare, StopsAtTheLimit) {
    std::string actual = kTrace;
    for (char& ch : actual) {
        if (ch == '2') ch = '3';
    }
    EXPECT_EQ(traceDifferences(kTrace, actual, 3).size(), 3u);
}

}  // namespace
