// arena-export: a replay (a run's or an online match's) made into a video, headless, on the
// scripted platform (the one arena-sim renders on). The game starts it for --export-video and
// for File > Export Video...; it prints its progress on stderr as "export: N%" lines, and SIGINT
// or SIGTERM stop it with no file written.
#include <stdlib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "video/export_command_line.h"
#include "video/export_data_folder.h"
#include "video/replay_export.h"
#include "video/video_encoder.h"

namespace {

// Exit statuses: 0 written, 1 the export failed, 2 a command line it cannot run with, 3 cancelled.
constexpr int kExportFailed = 1;
constexpr int kExportUsage = 2;
constexpr int kExportCancelled = 3;

// Set by SIGINT and SIGTERM for the whole run; the export stops at its next pass.
std::atomic<bool> cancelRequested{false};

void requestCancel(int) {
    cancelRequested.store(true);
}

void showProgress(double share) {
    std::fprintf(stderr, "export: %d%%\n", static_cast<int>(share * 100.0 + 1e-9));
}

}  // namespace

int main(int argc, char** argv) {
    // Headless whatever the game was started with: the pictures are drawn offscreen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ExportRequest request;
    try {
        request = readExportCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        // The pictures are drawn with the game's images, read from its data folder.
        useGameDataFolder(request);
    } catch (const VideoError& error) {
        std::fprintf(stderr, "cycle-arena: %s\n", error.what());
        return kExportUsage;
    }
    std::signal(SIGINT, requestCancel);
    std::signal(SIGTERM, requestCancel);
    try {
        if (exportReplay(request, showProgress, cancelRequested) == ExportOutcome::Cancelled) {
            std::fprintf(stderr, "cycle-arena: the export was cancelled; nothing was written\n");
            return kExportCancelled;
        }
    } catch (const VideoError& error) {
        std::fprintf(stderr, "cycle-arena: %s\n", error.what());
        return kExportFailed;
    }
    std::fprintf(stderr, "cycle-arena: wrote %s\n", request.videoPath.c_str());
    return 0;
}
