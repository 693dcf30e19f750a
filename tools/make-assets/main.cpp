// make-assets FOLDER: writes the game's images and sounds into FOLDER, the same bytes every run.
#include <cstdio>

#include "tools/make-assets/assets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-assets FOLDER\n");
        return 2;
    }
    return writeImages(argv[1]) && writeSounds(argv[1]) ? 0 : 1;
}
