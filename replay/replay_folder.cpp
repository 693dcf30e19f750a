// The replay folder: naming a run's file, removing what is not kept.
#include "replay/replay_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "game/game_state.h"
#include "platform/replay_recorder.h"
#include "platform/stamped_name.h"
#include "platform/user_folders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".jsonl";

// The file of the run being recorded; empty while none is.
std::string recordingPath;
// Set by beginRunRecording for the rest of the run.
bool recordsReplays = false;

// The matches each player won in the recorded run, and whether each had won at the last count.
// From program start; written by countMatchesWon, cleared when a recording ends.
struct MatchTally {
    std::int32_t won[2] = {0, 0};
    bool hadWon[2] = {false, false};
};
MatchTally tally;

bool isReplayName(const std::string& name) {
    if (name.size() < platform::kStampLength + std::string(kExtension).size()) return false;
    return name.ends_with(kExtension) && platform::startsWithStamp(name);
}

}  // namespace

std::string replayFolder() {
    const std::string data = platform::userDataFolder();
    return data.empty() ? "" : data + "/cycle-arena/replays";
}

std::vector<std::string> replayFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // Deliberate: a link is not followed, so the list never reaches outside the folder.
        if (isReplayName(name) && it->symlink_status(ignored).type() == fs::file_type::regular) {
            files.push_back(it->path().string());
        }
    }
    // The stamp leads every name: by name is by starting time.
    std::sort(files.rbegin(), files.rend());
    return files;
}

std::string newReplayPath() {
    const std::string folder = replayFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "cycle-arena: replay not recorded (%s)\n",
                     platform::userDataFolderMissing());
        return "";
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cycle-arena: replay not recorded (%s: %s)\n", folder.c_str(),
                     error.message().c_str());
        return "";
    }
    const platform::StampedPath free =
        platform::freeStampedPath(folder, std::time(nullptr), kExtension);
    if (free.path.empty())
        std::fprintf(stderr, "cycle-arena: replay not recorded (too many runs started at %s)\n",
                     free.stamp.c_str());
    return free.path;
}

void keepNewestReplays(const std::string& path, bool keep) {
    std::error_code ignored;
    if (!keep) {
        fs::remove(path, ignored);
        return;
    }
    // The file just written stays whatever its name: a clock that was once set
    // late gives older runs names that sort after it. The newest by name make up the rest.
    const fs::path written = fs::path(path).filename();
    std::size_t kept = 1;
    for (const std::string& file : replayFiles(fs::path(path).parent_path().string())) {
        if (fs::path(file).filename() == written) continue;
        if (kept < kKeptReplays) {
            ++kept;
        } else {
            fs::remove(file, ignored);
        }
    }
}

bool runRecordsReplays() {
    return recordsReplays;
}

namespace {

// Makes `path` the run's recording file (started): its end comes with the run's.
void recordInto(const std::string& path) {
    recordingPath = path;
    // A run can also end by exit() from deep inside a library (the display's error handler):
    // the recording still ends properly then, before the writer is torn down.
    static const bool endsAtExit = std::atexit(endRunRecording) == 0;
    (void)endsAtExit;
}

}  // namespace

bool beginRunRecording() {
    recordsReplays = true;
    const std::string path = newReplayPath();
    if (path.empty() || !platform::startRecording(path)) return false;
    recordInto(path);
    return true;
}

bool continueRunRecording(const std::string& prefix, std::int64_t passes, std::int64_t ticks,
                          std::int64_t frequency) {
    recordsReplays = true;
    const std::string path = newReplayPath();
    if (path.empty() || !platform::continueRecording(path, prefix, passes, ticks, frequency)) {
        return false;
    }
    recordInto(path);
    return true;
}

const std::string& runRecordingPath() {
    return recordingPath;
}

void countMatchesWon() {
    for (int player = 0; player < 2; ++player) {
        const bool won = gameState.players[player].hasWon;
        if (won && !tally.hadWon[player]) ++tally.won[player];
        tally.hadWon[player] = won;
    }
}

void endRunRecording() {
    if (recordingPath.empty()) return;
    const std::int64_t passes = platform::stopRecording(
        "\"score\":[" + std::to_string(gameState.players[0].score) + "," +
        std::to_string(gameState.players[1].score) + "],\"won\":[" + std::to_string(tally.won[0]) +
        "," + std::to_string(tally.won[1]) + "]");
    keepNewestReplays(recordingPath, passes > 0);
    recordingPath.clear();
    tally = {};
}
