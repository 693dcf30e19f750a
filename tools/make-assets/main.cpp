// make-assets FOLDER: writes the game's images and sounds into FOLDER, the same bytes every run.
// make-assets --icons FOLDER: writes the desktop icons into FOLDER.
// make-assets --windows-icon FILE: writes the Windows program icon to FILE.
#include <cstdio>
#include <cstring>

#include "tools/make-assets/assets.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return writeIcons(argv[2]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--windows-icon") == 0) {
        return writeWindowsIcon(argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: make-assets FOLDER | make-assets --icons FOLDER |"
                     " make-assets --windows-icon FILE\n");
        return 2;
    }
    return writeImages(argv[1]) && writeSounds(argv[1]) ? 0 : 1;
}
