// The data folder looked for as the game looks for its data files.
#include "video/export_data_folder.h"

#include <filesystem>
#include <system_error>

#include "video/video_encoder.h"

namespace {

// A file every data folder holds: the floor's image.
constexpr const char* kDataFileProbe = "grid.bmp";

// With the error_code overload, a folder that is missing or cannot be read counts as not holding
// the data instead of throwing.
bool holdsGameData(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / kDataFileProbe, error);
}

}  // namespace

void useGameDataFolder(ExportRequest& request) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Both names must be made absolute before the working folder changes below, or relative ones
    // would then point into the data folder.
    request.replayPath = fs::absolute(request.replayPath, error).string();
    request.videoPath = fs::absolute(request.videoPath, error).string();
    const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path folders[] = {fs::current_path(error), program,
                                (program / DATA_FROM_PROGRAM).lexically_normal()};
    for (const fs::path& folder : folders) {
        if (folder.empty() || !holdsGameData(folder)) continue;
        // A folder that holds the image but cannot be entered is passed over for the next
        // candidate.
        fs::current_path(folder, error);
        if (!error) return;
    }
    throw VideoError(std::string("cannot find the game's images (") + kDataFileProbe +
                     ") in the working folder or beside the program");
}
