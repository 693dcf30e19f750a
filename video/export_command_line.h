// arena-export's command line: REPLAY OUT [--size WxH], as cycle-arena --export-video hands it
// on.
#pragma once
#include <string>
#include <vector>

#include "video/replay_export.h"

// Reads the arguments after the program name. Throws VideoError for a missing replay or video
// name, a video name whose extension names no known format, or a size that is not two even
// numbers within the limits.
ExportRequest readExportCommandLine(const std::vector<std::string>& arguments);
