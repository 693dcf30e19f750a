// Data files are looked for in three folders, in order: the working folder (a build runs the
// game from its build folder), the program's own folder, and the installed data folder beside
// it. A file found in none of them is reported once on stderr; the game plays on without it.
#include <SDL.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/data_files.h"

#include "platform/regular_file.h"

namespace {

// The folders tried after the working folder, each ending in '/'. Found on the first open;
// none when SDL cannot tell where the program is.
const std::vector<std::string>& folderSearch() {
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> found;
        if (char* base = SDL_GetBasePath()) {
            const std::string programFolder = base;
            SDL_free(base);
            found.push_back(programFolder);
            const std::filesystem::path data =
                std::filesystem::path(programFolder) / DATA_FROM_PROGRAM;
            found.push_back(data.lexically_normal().string() + "/");
        }
        return found;
    }();
    return folders;
}

// The names reported missing so far, so that a file opened twice is reported once. Grows for
// the whole run, written only by openDataFile.
std::set<std::string> reportedMissing;

std::FILE* openFile(const std::string& path) {
    return platform::openRegularFile(path.c_str());
}

}  // namespace

namespace platform {

std::FILE* openDataFile(const char* name) {
    if (std::FILE* file = openFile(name)) return file;
    std::string tried = "the working folder";
    for (const std::string& folder : folderSearch()) {
        if (std::FILE* file = openFile(folder + name)) return file;
        tried += ", " + folder;
    }
    if (reportedMissing.insert(name).second) {
        std::fprintf(stderr, "cycle-arena: cannot find %s in %s\n", name, tried.c_str());
    }
    return nullptr;
}

}  // namespace platform
