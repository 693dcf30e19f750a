// The game's icon for the desktop: the hicolor theme's PNG images and its scalable SVG, painted
// from the game's own icon drawing.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "render/icon_drawing.h"
#include "tools/make-assets/assets.h"

namespace {

// The sizes the desktops ask the hicolor theme for, in pixels.
constexpr int kIconSizes[] = {16, 32, 48, 128, 256};
constexpr int kChannels = 4;

bool fail(const std::filesystem::path& path) {
    std::fprintf(stderr, "make-assets: cannot write %s\n", path.string().c_str());
    return false;
}

}  // namespace

bool writeIcons(const std::string& folder) {
    const std::filesystem::path theme = std::filesystem::path(folder) / "hicolor";
    std::error_code error;
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = theme / name / "apps";
        std::filesystem::create_directories(apps, error);
        const std::filesystem::path path = apps / "cycle-arena.png";
        const IconImage image = drawIcon(size);
        if (!stbi_write_png(path.string().c_str(), size, size, kChannels, image.rgba.data(),
                            size * kChannels)) {
            return fail(path);
        }
    }
    const std::filesystem::path scalable = theme / "scalable" / "apps";
    std::filesystem::create_directories(scalable, error);
    const std::filesystem::path path = scalable / "cycle-arena.svg";
    std::ofstream svg(path, std::ios::binary);
    svg << iconSvg();
    svg.close();
    return svg ? true : fail(path);
}
