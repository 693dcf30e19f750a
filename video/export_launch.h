// Video export as the game offers it: on the command line (--export-video) and from the window
// (File > Export Video...). The export itself is a program of its own beside the game
// (arena-export), which draws headless; a build without video export says so instead.
#pragma once
#include <string>
#include <vector>

// Runs the export the command line asks for in place of the game: `arguments` (REPLAY OUT
// [--size WxH]) go to the export as they are, with its progress and its exit status. Returns
// only when no export can run: the status to exit with, the reason written on stderr.
int runExportCommand(const std::vector<std::string>& arguments);

// An export running beside the window: its progress, and whether it has ended and how.
struct ExportJob {
    bool running = false;
    double share = 0.0;  // done so far, 0 to 1
    bool ended = false;  // it has ended since it started; `result` says how
    std::string result;  // one line for the menu bar: written, cancelled or why it failed
};

// Starts exporting `replayPath` to `videoPath` at the default size beside the window. False,
// with `why` saying it in one line, when it cannot start (or when this build has no video
// export).
bool startExportJob(const std::string& replayPath, const std::string& videoPath, std::string& why);

// Takes in what the running export said since the last call, without waiting; call once a
// pass. The job as it stands.
const ExportJob& pollExportJob();

// Stops the running export; it leaves no file. Nothing when none runs.
void cancelExportJob();
