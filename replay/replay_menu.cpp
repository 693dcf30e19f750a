// The Watch Replay list: rows read from each file's name and closing summary.
#include "replay/replay_menu.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/window.h"
#include "replay/replay_folder.h"
#include "replay/scenario_reader.h"

namespace {

constexpr const char* kListTitle = "Watch Replay";

// A summary line is short: the last this many bytes of a file hold it whole.
constexpr std::streamoff kTailBytes = 512;

constexpr int kSecondsPerMinute = 60;

// The list as last offered: asked for by the menu command, shown by chosenReplay. Lives until
// the next request.
struct ReplayList {
    bool wanted = false;
    std::vector<std::string> paths;  // in the rows' order
};

ReplayList replayList;

// The file's last line that is not blank; empty when there is none.
std::string lastLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "";
    const std::streamoff size = in.tellg();
    in.seekg(size > kTailBytes ? size - kTailBytes : 0);
    std::string tail(static_cast<std::size_t>(size > kTailBytes ? kTailBytes : size), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    const std::size_t start = tail.rfind('\n');
    return start == std::string::npos ? tail : tail.substr(start + 1);
}

}  // namespace

void askForReplayList() {
    replayList.wanted = true;
}

std::string replayRow(const std::string& path) {
    // The name starts with the stamp 2026-12-22_11-01-38: shown as 2026-12-22 11:01:38.
    std::string when = std::filesystem::path(path).stem().string().substr(0, 19);
    if (when.size() == 19) {
        when[10] = ' ';
        when[13] = ':';
        when[16] = ':';
    }
    std::string length = "?:??";
    std::string score = "? : ?";
    const std::string line = lastLine(path);
    try {
        if (looksLikeSummary(line)) {
            const ReplaySummary summary = readSummary(line);
            const auto seconds = static_cast<long long>(summary.seconds);
            char text[32];
            std::snprintf(text, sizeof text, "%lld:%02lld", seconds / kSecondsPerMinute,
                          seconds % kSecondsPerMinute);
            length = text;
            if (summary.scored) {
                score = std::to_string(summary.score[0]) + " : " + std::to_string(summary.score[1]);
            }
        }
    } catch (const ScenarioError&) {
        // A summary that is not valid tells nothing: the row says so with its question marks.
    }
    return when + "   " + length + "   " + score;
}

std::string chosenReplay() {
    if (replayList.wanted) {
        replayList.wanted = false;
        replayList.paths.clear();
        // This run's own file is not complete yet: it is not offered.
        for (const std::string& path : replayFiles(replayFolder())) {
            if (path != runRecordingPath()) replayList.paths.push_back(path);
        }
        std::vector<std::string> rows;
        for (const std::string& path : replayList.paths) rows.push_back(replayRow(path));
        platform::offerChoice(kListTitle, rows);
    }
    std::int32_t row = 0;
    if (!platform::takeChoice(row) || row < 0 ||
        static_cast<std::size_t>(row) >= replayList.paths.size()) {
        return "";
    }
    return replayList.paths[static_cast<std::size_t>(row)];
}
