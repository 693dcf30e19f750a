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

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".jsonl";

// The date-time stamp that starts every replay name: 2026-12-22_10-53-08.
constexpr const char* kStampFormat = "%Y-%m-%d_%H-%M-%S";
constexpr std::size_t kStampLength = 19;

// Runs started within one second get "-2", "-3", ... after the stamp; beyond this many the run
// is not recorded.
constexpr int kMostSameSecond = 100;

// The file of the run being recorded; empty while none is.
std::string recordingPath;
// Set by beginRunRecording for the rest of the run.
bool recordsReplays = false;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isReplayName(const std::string& name) {
    if (name.size() < kStampLength + std::string(kExtension).size()) return false;
    if (!name.ends_with(kExtension)) return false;
    // Digits where the stamp has digits, its separators elsewhere.
    const std::string pattern = "dddd-dd-dd_dd-dd-dd";
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (pattern[i] == 'd' ? !digit : name[i] != pattern[i]) return false;
    }
    return true;
}

}  // namespace

std::string replayFolder() {
    std::string data = environment("XDG_DATA_HOME");
    if (data.empty()) {
        const std::string home = environment("HOME");
        if (home.empty()) return "";
        data = home + "/.local/share";
    }
    return data + "/cycle-arena/replays";
}

std::vector<std::string> replayFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (isReplayName(name) && it->is_regular_file(ignored))
            files.push_back(it->path().string());
    }
    // The stamp leads every name: by name is by starting time.
    std::sort(files.rbegin(), files.rend());
    return files;
}

std::string newReplayPath() {
    const std::string folder = replayFolder();
    if (folder.empty()) {
        std::fprintf(stderr,
                     "cycle-arena: replay not recorded (neither XDG_DATA_HOME nor HOME is set)\n");
        return "";
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cycle-arena: replay not recorded (%s: %s)\n", folder.c_str(),
                     error.message().c_str());
        return "";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[kStampLength + 1];
    std::strftime(stamp, sizeof stamp, kStampFormat, &local);
    for (int n = 1; n <= kMostSameSecond; ++n) {
        const std::string path =
            folder + "/" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + kExtension;
        if (!fs::exists(path, error)) return path;
    }
    std::fprintf(stderr, "cycle-arena: replay not recorded (too many runs started at %s)\n", stamp);
    return "";
}

void keepNewestReplays(const std::string& path, bool keep) {
    std::error_code ignored;
    if (!keep) {
        fs::remove(path, ignored);
        return;
    }
    const std::vector<std::string> files = replayFiles(fs::path(path).parent_path().string());
    for (std::size_t i = kKeptReplays; i < files.size(); ++i) fs::remove(files[i], ignored);
}

bool runRecordsReplays() {
    return recordsReplays;
}

bool beginRunRecording() {
    recordsReplays = true;
    const std::string path = newReplayPath();
    if (path.empty() || !platform::startRecording(path)) return false;
    recordingPath = path;
    // A run can also end by exit() from deep inside a library (the display's error handler):
    // the recording still ends properly then, before the writer is torn down.
    static const bool endsAtExit = std::atexit(endRunRecording) == 0;
    (void)endsAtExit;
    return true;
}

const std::string& runRecordingPath() {
    return recordingPath;
}

void endRunRecording() {
    if (recordingPath.empty()) return;
    const std::int64_t passes =
        platform::stopRecording("\"score\":[" + std::to_string(gameState.players[0].score) + "," +
                                std::to_string(gameState.players[1].score) + "]");
    keepNewestReplays(recordingPath, passes > 0);
    recordingPath.clear();
}
