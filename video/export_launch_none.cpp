// A build without FFmpeg (the Windows build): the game has no video export, and says so.
#include <cstdio>

#include "video/export_launch.h"

namespace {

constexpr const char* kNoVideoExport = "Video export is not part of this build.";

// The status for a command line this build cannot run.
constexpr int kUsageStatus = 2;

// Never started: no job ever runs.
const ExportJob kNoJob{};

}  // namespace

int runExportCommand(const std::vector<std::string>&) {
    std::fprintf(stderr, "cycle-arena: %s\n", kNoVideoExport);
    return kUsageStatus;
}

bool startExportJob(const std::string&, const std::string&, std::string& why) {
    why = kNoVideoExport;
    return false;
}

const ExportJob& pollExportJob() {
    return kNoJob;
}

void cancelExportJob() {}
