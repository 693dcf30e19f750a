// make-assets' desktop icons: an icon theme's tree with a PNG at each size the desktops ask for
// and the scalable SVG, each exactly the game's icon drawing (the window's own icon).
#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "render/icon_drawing.h"

namespace {

TEST(DesktopIcons, EachSizeAndTheSvgAreTheIconDrawing) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("desktop_icons_test-" + std::to_string(::getpid()));
    const std::string command =
        std::string(MAKE_ASSETS_PATH) + " --icons '" + folder.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (int size : {16, 32, 48, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        SCOPED_TRACE(name);
        const std::filesystem::path png = folder / "hicolor" / name / "apps" / "cycle-arena.png";
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << png;
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        EXPECT_EQ(channels, 4);  // the corners are clear, so the file keeps its alpha
        const IconImage drawn = drawIcon(size);
        EXPECT_TRUE(std::equal(drawn.rgba.begin(), drawn.rgba.end(), pixels));
        stbi_image_free(pixels);
    }
    std::ifstream svg(folder / "hicolor" / "scalable" / "apps" / "cycle-arena.svg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(svg), {}), iconSvg());
    std::filesystem::remove_all(folder);
}

}  // namespace
