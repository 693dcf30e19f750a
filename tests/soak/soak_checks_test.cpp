// The soak's line checks: each fault a long run could show is caught, sound lines pass, and the
// trace figures count rounds and matches as the game plays them.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "soak_checks.h"

namespace {

// A sound pass: two players at their round-start places, no turns yet.
nlohmann::json soundPass(std::int64_t number = 0) {
    // With headIndex 0 the trail needs two corners, and both are the starting point. The inner
    // braces become arrays because json makes an object of such a list just when every pair starts
    // with a string.
    auto player = [](double x, double z) {
        return nlohmann::json{{"x", x},
                              {"y", 10},
                              {"z", z},
                              {"heading", 0},
                              {"headIndex", 0},
                              {"corners", {{x, z}, {x, z}}},
                              {"crashed", false},
                              {"score", 0},
                              {"hasWon", false},
                              {"fieldOfView", 50},
                              {"cameraDistance", -100}};
    };
    // The null in "volumes" is deliberate: it covers the one place where checkNumbers accepts it.
    // The counter grows by 16666 with each number, so pass 0 stands at 16666 and pass 6 at 116662.
    return nlohmann::json{{"pass", number},
                          {"rendered", true},
                          {"paused", false},
                          {"roundOpen", true},
                          {"pointsToWin", 5},
                          {"lastFrameCounter", 16666 * (number + 1)},
                          {"volumes", {80, nullptr, 100}},
                          {"players", {player(-20, 1000), player(20, -1000)}}};
}

// A pass line whose `field` (first occurrence) reads `value` as printed.
std::string withPrinted(const std::string& field, const std::string& value) {
    // Edits the printed text because a json value could not carry these cases: dump would write a
    // NaN or an infinity as null. dump without an indent puts no space after the colon, which the
    // search key relies on.
    std::string text = soundPass().dump();
    const std::string key = "\"" + field + "\":";
    // The field has to exist in soundPass and hold a plain number or word, since its value is
    // taken to end at the next comma or brace.
    const std::size_t at = text.find(key) + key.size();
    text.replace(at, text.find_first_of(",}", at) - at, value);
    return text;
}

// Looks for part of a message, so the tests need not repeat the line number or path around it.
bool mentions(const std::vector<std::string>& problems, const std::string& phrase) {
    for (const std::string& problem : problems) {
        if (problem.find(phrase) != std::string::npos) return true;
    }
    return false;
}

TEST(SoakCheckPass, SoundPassHasNoProblem) {
    EXPECT_TRUE(soak::checkPass(soundPass()).empty());
}

// apply is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Fault {
    const char* what;
    void (*apply)(nlohmann::json&);
    const char* phrase;
};

TEST(SoakCheckPass, EveryFaultIsNamed) {
    const Fault faults[] = {
        {"infinite float",
         [](nlohmann::json& p) {
             // Set on the parsed object directly, because JSON text has no way to write an
             // infinity.
             p["players"][0]["fieldOfView"] = std::numeric_limits<double>::infinity();
         },
         "fieldOfView is not finite"},
        {"null outside volumes", [](nlohmann::json& p) { p["players"][1]["y"] = nullptr; },
         "y is null"},
        {"past the boundary",
         [](nlohmann::json& p) { p["players"][0]["x"] = kArenaHalfSize + 0.5; },
         "outside the arena"},
        {"past the far boundary", [](nlohmann::json& p) { p["players"][1]["z"] = -2001; },
         "outside the arena"},
        {"corner outside", [](nlohmann::json& p) { p["players"][0]["corners"][0][1] = 2400; },
         "corner 0 is outside"},
        {"trail index past the last entry",
         [](nlohmann::json& p) {
             // headIndex 1000 calls for 1002 corners, and that many are supplied. The corner count
             // therefore agrees, and the index itself is the one fault left.
             p["players"][0]["headIndex"] = 1000;
             p["players"][0]["corners"] = nlohmann::json::array();
             for (int i = 0; i < 1002; ++i) p["players"][0]["corners"].push_back({0, 0});
         },
         "headIndex 1000 out of 0..999"},
        {"corners do not match headIndex",
         [](nlohmann::json& p) { p["players"][1]["headIndex"] = 3; }, "2 corners for headIndex 3"},
        {"score above pointsToWin", [](nlohmann::json& p) { p["players"][1]["score"] = 6; },
         "score 6 above pointsToWin 5"},
        {"missing field", [](nlohmann::json& p) { p["players"][0].erase("score"); },
         "missing or of the wrong type"},
    };
    for (const Fault& fault : faults) {
        // Every fault starts from a fresh pass, so none can hide behind an earlier one.
        nlohmann::json pass = soundPass();
        fault.apply(pass);
        // Asks just that the expected problem is among those found; a fault may cause others too.
        EXPECT_TRUE(mentions(soak::checkPass(pass), fault.phrase)) << fault.what;
    }
}

TEST(SoakTrace, CountsRoundsMatchesAndGameTime) {
    // The counter starts at 0 and runs at 1000000 ticks a second, so lastFrameCounter reads as
    // microseconds.
    soak::TraceChecker checker(0, 1000000);
    std::int64_t number = 0;
    // number++ keeps the passes consecutive; a gap would be reported and break the expected
    // problemCount of 0.
    auto add = [&](bool roundOpen, bool won) {
        nlohmann::json pass = soundPass(number++);
        pass["roundOpen"] = roundOpen;
        pass["players"][1]["hasWon"] = won;
        checker.addLine(pass.dump());
    };
    // roundOpen goes from true to false at passes 1 and 4, which makes two rounds. hasWon rises at
    // pass 4 and is still set at pass 5, which makes one match.
    add(true, false);
    add(false, false);  // a crash scored
    add(false, false);
    add(true, false);  // the next round
    add(false, true);  // a crash scored that wins the match
    add(false, true);
    add(true, false);
    checker.addLine("{\"exit\": 0}");
    checker.finish();
    EXPECT_EQ(checker.problemCount(), 0);
    EXPECT_EQ(checker.figures().passes, 7);
    EXPECT_EQ(checker.figures().rounds, 2);
    EXPECT_EQ(checker.figures().matches, 1);
    EXPECT_EQ(checker.figures().exitCode, 0);
    // The last pass has counter 16666 * 7 = 116662, which is 0.116662 seconds.
    EXPECT_DOUBLE_EQ(checker.figures().gameSeconds, 7 * 0.016666);
}

TEST(SoakTrace, BrokenTracesAreProblems) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* phrase;
    };
    // The oversized float is refused by the parser itself, so its phrase comes from the library's
    // error text, which addLine appends after "not JSON: ". The cut line keeps 40 characters and
    // so ends with its object still open.
    const Case cases[] = {
        {"a skipped pass",
         {soundPass(0).dump(), soundPass(2).dump(), "{\"end\": true}"},
         "pass 2 where 1 was due"},
        {"no closing object", {soundPass(0).dump()}, "closing object is missing"},
        {"a line after the closing object",
         {"{\"exit\": 0}", soundPass(0).dump()},
         "after the closing object"},
        {"a cut line", {soundPass(0).dump().substr(0, 40), "{\"end\": true}"}, "not JSON"},
        {"a float too large for a double",
         {withPrinted("heading", "-1e400"), "{\"end\": true}"},
         "number overflow"},
        {"nan printed as a word", {withPrinted("heading", "nan"), "{\"end\": true}"}, "not JSON"},
    };
    for (const Case& c : cases) {
        // A new checker for each case, because the closed flag, the pass count and the problems
        // carry over from line to line.
        soak::TraceChecker checker(0, 1000000);
        for (const std::string& line : c.lines) checker.addLine(line);
        // Needed for the case without a closing object, whose single line is sound: the problem
        // appears only here.
        checker.finish();
        EXPECT_TRUE(mentions(checker.problems(), c.phrase)) << c.what;
    }
}

}  // namespace
