// The Watch Replay list: rows read from each file's name and closing summary.
#include "replay/replay_menu.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/menu.h"
#include "platform/regular_file.h"
#include "platform/window.h"
#include "replay/online_replay_reader.h"
#include "replay/replay_folder.h"
#include "replay/scenario_reader.h"

namespace {

constexpr const char* kListTitle = "Watch Replay";
constexpr const char* kExportTitle = "Export Video";

// A summary line is short: the last this many bytes of a file hold it whole.
constexpr std::streamoff kTailBytes = 512;

constexpr int kSecondsPerMinute = 60;

// The longest length the list shows, "99:59" (seconds).
constexpr double kLongestShownSeconds = 99 * kSecondsPerMinute + 59;

// The list as last offered: asked for by the menu command, shown by chosenReplay. Lives until
// the next request.
struct ReplayList {
    bool wanted = false;
    ReplayListUse use = ReplayListUse::Watch;
    std::vector<std::string> paths;  // in the rows' order
    std::string toExport;            // chosen to export, not yet taken
};

ReplayList replayList;

constexpr const char* kQuestion = "Leave the match in progress to watch the replay?";

// The question before leaving a match: shown by askBeforeWatching, answered by
// chooseWatchAnswer, the answer taken by confirmedReplay.
struct WatchQuestion {
    std::string asked;      // the replay it asks about; empty when none is asked
    std::string confirmed;  // the replay answered "Watch the replay", not yet taken
    platform::DialogLine lines[3];
};
WatchQuestion question;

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

// What kind of run the file recorded: "local", or an online match's, with the player its
// machine played when the header says so ("online, as player 2").
std::string recordingKind(const std::string& path) {
    std::FILE* in = platform::openRegularFile(path.c_str(), nullptr);
    if (in == nullptr) return "local";
    std::int64_t lineNumber = 0;
    std::string first;
    std::string kind = "local";
    try {
        if (nextTextLine(in, lineNumber, first) && looksLikeOnlineReplay(first)) {
            kind = "online";
            const std::int32_t player = readOnlineReplayHeader(first).localPlayer;
            kind += player == kWatcherReplay ? ", watched"
                                             : ", as player " + std::to_string(player + 1);
        }
    } catch (const ScenarioError&) {
        // A header that does not read says no more than that the match was online.
    }
    std::fclose(in);
    return kind;
}

}  // namespace

void askForReplayList(ReplayListUse use) {
    replayList.wanted = true;
    replayList.use = use;
}

std::string replayRow(const std::string& path) {
    const std::string line = lastLine(path);
    ReplaySummary summary;
    try {
        // A run still recorded, or one that ended without its summary, has none yet.
        if (!looksLikeSummary(line)) return "";
        summary = readSummary(line);
    } catch (const ScenarioError&) {
        return "";
    }
    // Nothing happened in it (a join that found no game, a run quit at once): nothing to watch.
    if (summary.passes == 0 && summary.steps <= 0) return "";
    if (summary.seconds < 1.0) return "";
    // The name starts with the stamp 2026-12-22_11-01-38: shown as 2026-12-22 11:01:38.
    std::string when = std::filesystem::path(path).stem().string().substr(0, 19);
    if (when.size() == 19) {
        when[10] = ' ';
        when[13] = ':';
        when[16] = ':';
    }
    // Deliberate: a length past what the column shows reads as its longest, never as a number
    // that does not fit (a damaged or foreign summary may say anything).
    const auto seconds = static_cast<long long>(std::min(summary.seconds, kLongestShownSeconds));
    char length[48];
    std::snprintf(length, sizeof length, "%lld:%02lld", seconds / kSecondsPerMinute,
                  seconds % kSecondsPerMinute);
    std::string row = when + "   " + length + "   ";
    row += summary.scored
               ? std::to_string(summary.score[0]) + " : " + std::to_string(summary.score[1])
               : "? : ?";
    const std::string kind = recordingKind(path);
    row += "   " + kind;
    if (kind == "local" && summary.wonGiven && summary.won[0] + summary.won[1] > 0) {
        row += ", matches won " + std::to_string(summary.won[0]) + " : " +
               std::to_string(summary.won[1]);
    }
    return row;
}

std::string chosenReplay() {
    if (replayList.wanted) {
        replayList.wanted = false;
        replayList.paths.clear();
        // This run's own file is not complete yet, nor is any other without its summary: they
        // are not offered, and neither is a file with nothing to watch.
        std::vector<std::string> rows;
        for (const std::string& path : replayFiles(replayFolder())) {
            if (path == runRecordingPath()) continue;
            std::string row = replayRow(path);
            if (row.empty()) continue;
            replayList.paths.push_back(path);
            rows.push_back(std::move(row));
        }
        platform::offerChoice(replayList.use == ReplayListUse::Watch ? kListTitle : kExportTitle,
                              rows);
    }
    std::int32_t row = 0;
    if (!platform::takeChoice(row) || row < 0 ||
        static_cast<std::size_t>(row) >= replayList.paths.size()) {
        return "";
    }
    const std::string& chosen = replayList.paths[static_cast<std::size_t>(row)];
    if (replayList.use == ReplayListUse::Watch) return chosen;
    replayList.toExport = chosen;
    return "";
}

std::string replayChosenToExport() {
    std::string path = std::move(replayList.toExport);
    replayList.toExport.clear();
    return path;
}

void askBeforeWatching(const std::string& path) {
    question.asked = path;
    question.lines[0] = {kQuestion, 0};
    question.lines[1] = {"Watch the replay", kCommandWatchConfirm};
    question.lines[2] = {"Keep playing", kCommandWatchCancel};
    platform::showDialog(kListTitle, question.lines, 3);
}

bool chooseWatchAnswer(std::int32_t id) {
    if (id != kCommandWatchConfirm && id != kCommandWatchCancel) return false;
    platform::closeDialog();
    if (id == kCommandWatchConfirm) question.confirmed = question.asked;
    question.asked.clear();
    return true;
}

std::string confirmedReplay() {
    std::string path = std::move(question.confirmed);
    question.confirmed.clear();
    return path;
}
