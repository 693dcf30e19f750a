// make-assets' images as the game loads them: each a 24-bit bottom-up BMP with power-of-two
// sides that becomes a texture with the game's arguments, the light-on-black ones clear at their
// corners, and the same bytes on every run.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/bmp_reader.h"
#include "devices/texture.h"

namespace {

// The filters and wrap each image's texture must have: the floor and the walls repeat and are
// mipmapped, the digits and signs are filtered linearly, the bursts mipmapped but clamped.
struct TextureArguments {
    GLint minFilter;
    GLint wrap;
};

// An image id not named here falls through to the last return, so a newly added image is expected
// to be linear and clamped until it gets a case of its own.
TextureArguments expectedArguments(ImageId image) {
    if (image == kGridImage || image == kCharactersImage) {
        return {GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT};
    }
    if (image == kCrashImage || image == kCrash2Image) return {GL_LINEAR_MIPMAP_LINEAR, GL_CLAMP};
    return {GL_LINEAR, GL_CLAMP};
}

// Reads whichever texture is bound to GL_TEXTURE_2D at the moment, so the checks rely on loadImage
// leaving its new texture bound.
GLint textureParameter(GLenum parameter) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// Clearing the lowest set bit leaves nothing only when there was a single one: 64 & 63 is 0, while
// 96 & 95 is 64. The n > 0 test comes first because zero would otherwise pass.
bool isPowerOfTwo(std::int32_t n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// A file that cannot be opened gives an empty vector, not a failure; callers must check for
// emptiness themselves.
std::vector<char> contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GeneratedImagesTest : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        const std::filesystem::path top = std::filesystem::temp_directory_path() /
                                          ("generated_images_test-" + std::to_string(::getpid()));
        for (int run = 0; run < 2; ++run) {
            folders_[run] = top / std::to_string(run);
            std::filesystem::create_directories(folders_[run]);
            const std::string command =
                std::string(MAKE_ASSETS_PATH) + " '" + folders_[run].string() + "'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    // Both run folders share one parent, so removing the parent of the first clears the second
    // too.
    static void TearDownTestSuite() { std::filesystem::remove_all(folders_[0].parent_path()); }

    static std::array<std::filesystem::path, 2> folders_;
};

std::array<std::filesystem::path, 2> GeneratedImagesTest::folders_;

TEST_F(GeneratedImagesTest, EveryImageIsAPackedBottomUpBmpWithPowerOfTwoSides) {
    for (const ImageLoad& image : kImageLoads) {
        SCOPED_TRACE(image.fileName);
        const auto read = readBmpFile((folders_[0] / image.fileName).c_str());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->header.size, 40u);
        EXPECT_EQ(bmpBitCount(*read), 24);
        const std::int32_t width = bmpWidth(*read), height = bmpHeight(*read);
        EXPECT_TRUE(isPowerOfTwo(width) && isPowerOfTwo(height)) << width << " x " << height;
        EXPECT_GT(height, 1);  // the game draws every texture as a 2-D one
        // BMP rows are padded to a multiple of four bytes. A width of 64 gives 192 bytes and no
        // padding, whereas a width of 2 gives 6 and fails. With no padding, the pixel size below
        // is exactly width * height * 3.
        EXPECT_EQ(width * 3 % 4, 0);
        EXPECT_EQ(read->pixels.size, static_cast<std::size_t>(width) * height * 3);
    }
}

TEST_F(GeneratedImagesTest, EveryImageLoadsAsTheGameLoadsIt) {
    for (const ImageLoad& image : kImageLoads) {
        SCOPED_TRACE(image.fileName);
        // The table entry is const, so a copy takes the full path. It only points into the string
        // below, which must therefore outlive the loadImage call.
        ImageLoad inFolder = image;
        const std::string path = (folders_[0] / image.fileName).string();
        inFolder.fileName = path.c_str();
        const GLuint name = loadImage(inFolder);
        ASSERT_NE(name, 0u);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), expectedArguments(image.id).minFilter);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), expectedArguments(image.id).wrap);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), expectedArguments(image.id).wrap);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_GT(width, 1);
        EXPECT_GT(height, 1);
        if (!image.withAlpha) continue;

        // Brightness becomes opacity: the corners must be clear and the picture must show.
        std::vector<std::array<std::uint8_t, 4>> texels(static_cast<std::size_t>(width) * height);
        // Four bytes per texel keep each row a multiple of four, so GL's default pack alignment
        // adds nothing and the vector is exactly large enough.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        const std::size_t w = static_cast<std::size_t>(width);
        // First and last texel of the first row, then of the last row: for 64 x 64 these are 0,
        // 63, 4032 and 4095.
        for (std::size_t corner : {std::size_t{0}, w - 1, texels.size() - w, texels.size() - 1}) {
            EXPECT_EQ(texels[corner][3], 0) << "corner texel " << corner;
        }
        std::uint8_t brightest = 0;
        for (const auto& texel : texels) brightest = std::max(brightest, texel[3]);
        EXPECT_GE(brightest, 200);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GeneratedImagesTest, EveryRunWritesTheSameBytes) {
    for (const ImageLoad& image : kImageLoads) {
        SCOPED_TRACE(image.fileName);
        const std::vector<char> first = contents(folders_[0] / image.fileName);
        // Without this, two unreadable files would compare equal and pass.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, contents(folders_[1] / image.fileName));
    }
}

}  // namespace
