// The export's questions and its progress in the window. The export itself runs as a program of
// its own (video/export_launch.h), so the game plays on while it draws.
#include "app/export_menu.h"

#include <cstdio>
#include <filesystem>

#include "platform/window.h"
#include "replay/replay_menu.h"
#include "video/export_launch.h"

namespace {

constexpr const char* kNameTitle = "Export Video";
constexpr const char* kNamePrompt = "Video file (.webm or .mp4):";

// The export asked for: the replay whose video's name is asked; empty while none is. Set when
// a replay is chosen to export, cleared when the name is given or the question goes away.
std::string replayToExport;

// Whether a replay was being watched at the last pass. Set by serviceVideoExport; read by
// escapeStopsVideoExport.
bool replayWatched = false;

// The line shown in the menu bar for the export: its progress, or how it ended. Kept so that the
// bar is told only of a change.
std::string shownLine;

void show(const std::string& line, float share) {
    shownLine = line;
    platform::showProgress(shownLine.c_str(), share);
}

// The running export's line: its percentage, and the key that stops it. Esc is the watching's
// while a replay is watched (it pauses it); Delete stops the export always.
std::string progressLine(double share, bool watching) {
    return "Exporting " + std::to_string(static_cast<int>(share * 100.0)) +
           (watching ? " %: Delete stops" : " %: Esc stops");
}

void startExport(const std::string& videoPath, bool watching) {
    std::string why;
    if (startExportJob(replayToExport, videoPath, why)) {
        show(progressLine(0.0, watching), 0.0f);
    } else {
        show(why, -1.0f);
    }
    replayToExport.clear();
}

}  // namespace

std::string offeredVideoName(const std::string& path) {
    return std::filesystem::path(path).replace_extension(".webm").string();
}

void serviceVideoExport(bool watching) {
    replayWatched = watching;
    const std::string chosen = replayChosenToExport();
    if (!chosen.empty()) {
        replayToExport = chosen;
        platform::askText(kNameTitle, kNamePrompt, offeredVideoName(chosen));
    }
    if (!replayToExport.empty()) {
        std::string videoPath;
        if (platform::takeText(videoPath)) {
            startExport(videoPath, watching);
        } else if (!platform::textAsked()) {
            replayToExport.clear();  // the question was cancelled
        }
    }
    if (platform::takeExportStopKey()) cancelVideoExport();
    const ExportJob& job = pollExportJob();
    if (job.running) {
        show(progressLine(job.share, watching), static_cast<float>(job.share));
    } else if (job.ended && shownLine != job.result) {
        show(job.result, -1.0f);
        // For a log too: the bar's line is replaced by the next export's.
        std::fprintf(stderr, "cycle-arena: %s\n", job.result.c_str());
    }
}

bool escapeStopsVideoExport() {
    // Deliberate: while a replay is watched, Esc is the watching's: the live Esc pauses it, and
    // an Esc that reaches the game then is one the watched run recorded.
    return !replayWatched && cancelVideoExport();
}

bool cancelVideoExport() {
    if (!pollExportJob().running) return false;
    cancelExportJob();
    return true;
}
