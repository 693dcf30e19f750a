// The soak's line checks and trace figures.
#include "soak_checks.h"

#include <cmath>

namespace soak {

namespace {

// Bounds the memory used when a long trace goes wrong on every line. problemCount_ goes on
// counting past it.
constexpr std::size_t kProblemsKept = 50;

// Every number in `value` finite; a null only where a role may have no sound ("volumes").
void checkNumbers(const nlohmann::json& value, const std::string& path,
                  std::vector<std::string>& problems) {
    // Integers cannot be infinite or NaN, so floats alone are tested. json's own dump writes a
    // non-finite float as null, which is one reason a null counts as a problem too.
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        problems.push_back(path + " is not finite");
    } else if (value.is_null() && path.rfind("volumes", 0) != 0) {
        problems.push_back(path + " is null");
    } else if (value.is_object()) {
        // Passes the bare key, not the joined path: a fault in players[0].fieldOfView is reported
        // as "fieldOfView". It also lets "volumes[1]" be recognized by its prefix at whatever
        // depth it sits.
        for (const auto& [key, item] : value.items()) checkNumbers(item, key, problems);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            checkNumbers(value[i], path + "[" + std::to_string(i) + "]", problems);
        }
    }
}

// The boundary itself counts as inside. A NaN fails both comparisons and so counts as outside.
bool insideArena(double x, double z) {
    return std::fabs(x) <= kArenaHalfSize && std::fabs(z) <= kArenaHalfSize;
}

// at() and get() throw on a missing or mistyped field. checkPass catches that, so the remaining
// checks of this player, and of a player after it, are skipped for that pass.
void checkPlayer(const nlohmann::json& player, std::int64_t pointsToWin, const std::string& name,
                 std::vector<std::string>& problems) {
    const std::int64_t headIndex = player.at("headIndex").get<std::int64_t>();
    if (headIndex < 0 || headIndex > kMaxHeadIndex) {
        problems.push_back(name + " headIndex " + std::to_string(headIndex) + " out of 0.." +
                           std::to_string(kMaxHeadIndex));
    }
    const double x = player.at("x").get<double>(), z = player.at("z").get<double>();
    if (!insideArena(x, z)) {
        problems.push_back(name + " at (" + std::to_string(x) + ", " + std::to_string(z) +
                           ") is outside the arena");
    }
    const nlohmann::json& corners = player.at("corners");
    // A trail has two corners at headIndex 0 and one more for each step of the index, so headIndex
    // 3 needs 5. The cast keeps the comparison signed, since headIndex may be negative here.
    if (static_cast<std::int64_t>(corners.size()) != headIndex + 2) {
        problems.push_back(name + " has " + std::to_string(corners.size()) +
                           " corners for headIndex " + std::to_string(headIndex));
    }
    // Stops at the first corner outside. A full trail has 1001 corners, and listing them all would
    // use up the kept problems on one fault.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (!insideArena(corners[i].at(0).get<double>(), corners[i].at(1).get<double>())) {
            problems.push_back(name + " corner " + std::to_string(i) + " is outside the arena");
            break;
        }
    }
    const std::int64_t score = player.at("score").get<std::int64_t>();
    if (score < 0 || score > pointsToWin) {
        problems.push_back(name + " score " + std::to_string(score) + " above pointsToWin " +
                           std::to_string(pointsToWin));
    }
}

}  // namespace

std::vector<std::string> checkPass(const nlohmann::json& pass) {
    std::vector<std::string> problems;
    // Runs before the try block because it needs no particular field, so its findings are kept
    // even when a lookup below throws.
    checkNumbers(pass, "pass", problems);
    try {
        const std::int64_t pointsToWin = pass.at("pointsToWin").get<std::int64_t>();
        const nlohmann::json& players = pass.at("players");
        if (players.size() != 2) problems.push_back("players does not hold two players");
        // Never reads past the list or beyond two players; a wrong count has been reported just
        // above.
        for (std::size_t p = 0; p < players.size() && p < 2; ++p) {
            checkPlayer(players[p], pointsToWin, "player " + std::to_string(p + 1), problems);
        }
    } catch (const nlohmann::json::exception& error) {
        problems.push_back(std::string("a field is missing or of the wrong type: ") + error.what());
    }
    return problems;
}

TraceChecker::TraceChecker(std::int64_t counterStart, std::int64_t counterFrequency)
    : counterStart_(counterStart), counterFrequency_(counterFrequency) {}

// Uses lineNumber_ as it stands, so addLine must advance it before anything is reported. A problem
// from finish carries the number of the last line read.
void TraceChecker::report(const std::string& problem) {
    ++problemCount_;
    if (problems_.size() < kProblemsKept) {
        problems_.push_back("line " + std::to_string(lineNumber_) + ": " + problem);
    }
}

void TraceChecker::addLine(const std::string& text) {
    ++lineNumber_;
    if (figures_.closed) {
        report("a line after the closing object");
        return;
    }
    nlohmann::json line;
    // Parsing throws on a cut line, and also on a number too large for a double, such as -1e400.
    try {
        line = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        report(std::string("not JSON: ") + error.what());
        return;
    }
    if (!line.is_object()) {
        report("not an object");
        return;
    }
    // Either key closes the trace. exitCode keeps its -1 unless "exit" holds an integer.
    if (line.contains("exit") || line.contains("end")) {
        figures_.closed = true;
        if (line.contains("exit") && line["exit"].is_number_integer()) {
            figures_.exitCode = line["exit"].get<std::int64_t>();
        }
        return;
    }
    for (const std::string& problem : checkPass(line)) report(problem);
    try {
        // The number due is the count of pass lines so far, not the last number read. After 0 and
        // 2, the count is 2, so a following pass 3 is reported as well.
        if (line.at("pass").get<std::int64_t>() != figures_.passes) {
            report("pass " + line["pass"].dump() + " where " + std::to_string(figures_.passes) +
                   " was due");
        }
        // Counted before the other fields are read, so a line that lacks one of them still
        // advances the number due; the figures after the missing field stay as they were.
        ++figures_.passes;
        if (line.at("rendered").get<bool>()) ++figures_.renderedPasses;
        if (line.at("paused").get<bool>()) ++figures_.pausedPasses;
        const bool roundOpen = line.at("roundOpen").get<bool>();
        // Counts the change from open to closed, so a round that stays closed for many passes
        // counts once. roundOpen_ starts true, so a trace that begins closed counts a round at its
        // first pass.
        if (roundOpen_ && !roundOpen) ++figures_.rounds;
        roundOpen_ = roundOpen;
        bool anyWon = false;
        for (int p = 0; p < 2; ++p) {
            const nlohmann::json& player = line.at("players").at(p);
            anyWon = anyWon || player.at("hasWon").get<bool>();
            figures_.maxHeadIndex[p] =
                std::max(figures_.maxHeadIndex[p], player.at("headIndex").get<std::int64_t>());
        }
        // Counts the pass where a win first shows. anyWon_ has to fall back to false before
        // another match can count.
        if (anyWon && !anyWon_) ++figures_.matches;
        anyWon_ = anyWon;
        figures_.gameSeconds =
            static_cast<double>(line.at("lastFrameCounter").get<std::int64_t>() - counterStart_) /
            static_cast<double>(counterFrequency_);
    } catch (const nlohmann::json::exception&) {
        // checkPass has already named the missing field.
    }
}

void TraceChecker::finish() {
    // Call once, after the last line; a second call would report the missing object again.
    if (!figures_.closed) report("the closing object is missing");
}

}  // namespace soak
