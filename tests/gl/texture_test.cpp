// Textures from BMP files on a real GL context: colour order, alpha from brightness, 1-D and
// mipmapped uploads, and the images that give no texture at all.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/bmp_reader.h"
#include "devices/texture.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;
using Rgba = std::array<std::uint8_t, 4>;

// What a test file claims in its header, when it differs from its pixels.
struct Claims {
    // The defaults describe an ordinary 24-bit file. A size of 0 is allowed by the format for
    // uncompressed pixels, so only a test that wants a false claim has to give one.
    std::uint16_t bitCount = 24;
    std::uint32_t sizeImage = 0;
};

// Stores the low `size` bytes of `value` least significant byte first, as BMP headers need: 0x4D42
// in two bytes becomes 0x42, 0x4D, the letters "BM". The vector must already reach `at + size`,
// since nothing here grows it.
void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Gives each test its own files and clean bindings. A GL context must already be current, because
// `SetUp` makes GL calls without creating one. The tests leave their textures undeleted, so names
// taken by one test stay taken in the next.
class TextureTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ =
            std::filesystem::temp_directory_path() / ("texture_test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // Binding 0 on both targets lets a test tell what its own load bound; the one-dimensional
        // test expects the 2-D binding to be still 0 after its load.
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        // Fails any test that leaves a GL error pending, so the tests need no error check of their
        // own, not even those where a load is refused.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Writes a bottom-up BMP file of `pixels` (given red, green, blue; stored blue first).
    std::string write(const char* name, std::int32_t width, std::int32_t height,
                      const std::vector<Rgb>& pixels, Claims claims = {}) {
        // 54 bytes are the 14-byte file header and the 40-byte info header. They start as zeros,
        // so fields not set below, such as the compression at offset 30, read as 0.
        std::vector<std::uint8_t> bytes(54);
        put(bytes, 0, 0x4D42, 2);
        put(bytes, 10, 54, 4);
        put(bytes, 14, 40, 4);
        put(bytes, 18, static_cast<std::uint32_t>(width), 4);
        // A negative height keeps its bits through the cast: -4 is stored as 0xFFFFFFFC, which a
        // reader of signed values takes as -4, the mark of a top-down file.
        put(bytes, 22, static_cast<std::uint32_t>(height), 4);
        put(bytes, 26, 1, 2);
        put(bytes, 28, claims.bitCount, 2);
        put(bytes, 34, claims.sizeImage, 4);
        // Rows are written without the padding to four bytes that BMP asks for, so a well-formed
        // file needs a width divisible by 4 (4 pixels are 12 bytes). The number of pixels is not
        // compared with width times height; the refused cases depend on that.
        for (const Rgb& pixel : pixels) bytes.insert(bytes.end(), {pixel[2], pixel[1], pixel[0]});
        const std::string path = (folder_ / name).string();
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Both dimensions must be positive here, as their product is the number of pixels stored.
    // Widening the width first keeps the product from overflowing 32 bits.
    std::string writeUniform(const char* name, std::int32_t width, std::int32_t height, Rgb rgb) {
        return write(name, width, height,
                     std::vector<Rgb>(static_cast<std::size_t>(width) * height, rgb));
    }

    std::filesystem::path folder_;
};

// Asks about the texture bound to `target` at the moment. A level that was never specified reports
// width 0, which is how a test sees that there are no mipmaps.
GLint levelParameter(GLenum target, GLint level, GLenum parameter) {
    GLint value = 0;
    glGetTexLevelParameteriv(target, level, parameter, &value);
    return value;
}

GLint integer(GLenum parameter) {
    GLint value = 0;
    glGetIntegerv(parameter, &value);
    return value;
}

// Reads the texture bound to `target`, so it must run before another load changes the binding. GL
// returns the bottom row first, the same order as the files written here, and fills in alpha 255
// where the texture stores none.
std::vector<Rgba> readBack(GLenum target, GLint level) {
    const GLint width = levelParameter(target, level, GL_TEXTURE_WIDTH);
    const GLint height =
        target == GL_TEXTURE_1D ? 1 : levelParameter(target, level, GL_TEXTURE_HEIGHT);
    std::vector<Rgba> texels(static_cast<std::size_t>(width) * height);
    glGetTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Bottom row first: white, red, black, (2, 2, 1); top row: mixed colours.
const std::vector<Rgb> kSamplePixels = {{255, 255, 255}, {255, 0, 0}, {0, 0, 0},   {2, 2, 1},
                                        {30, 20, 10},    {0, 255, 0}, {0, 0, 255}, {200, 100, 50}};
// Each value is (red + green + blue) / 3 rounded down: (2, 2, 1) gives 5 / 3 = 1, pure red gives
// 255 / 3 = 85 and (200, 100, 50) gives 350 / 3 = 116.
const std::vector<std::uint8_t> kSampleAlphas = {255, 85, 0, 1, 20, 85, 85, 116};

TEST_F(TextureTest, AlphaIsTheTruncatedMeanOfRedGreenAndBlue) {
    const std::string path = write("sample.bmp", 4, 2, kSamplePixels);
    const GLuint name = loadTexture(path.c_str(), true, GL_NEAREST, GL_NEAREST, GL_CLAMP);
    ASSERT_NE(name, 0u);
    // The load leaves its texture bound, and `readBack` relies on that.
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
    const std::vector<Rgba> texels = readBack(GL_TEXTURE_2D, 0);
    // An ASSERT, because the loop below indexes the expected pixels by the texel count.
    ASSERT_EQ(texels.size(), kSamplePixels.size());
    for (std::size_t i = 0; i < texels.size(); ++i) {
        const Rgba expected = {kSamplePixels[i][0], kSamplePixels[i][1], kSamplePixels[i][2],
                               kSampleAlphas[i]};
        EXPECT_EQ(texels[i], expected) << "texel " << i;
    }
}

TEST_F(TextureTest, WithoutAlphaTheTextureIsOpaqueRgbInFileOrder) {
    const std::string path = write("sample.bmp", 4, 2, kSamplePixels);
    const GLuint name = loadTexture(path.c_str(), false, GL_LINEAR, GL_LINEAR, GL_REPEAT);
    ASSERT_NE(name, 0u);
    // Looks at the stored format itself: a texture with an alpha channel full of 255 would read
    // back the same in the loop below.
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE), 0);
    const std::vector<Rgba> texels = readBack(GL_TEXTURE_2D, 0);
    ASSERT_EQ(texels.size(), kSamplePixels.size());
    for (std::size_t i = 0; i < texels.size(); ++i) {
        const Rgba expected = {kSamplePixels[i][0], kSamplePixels[i][1], kSamplePixels[i][2], 255};
        EXPECT_EQ(texels[i], expected) << "texel " << i;
    }
}

TEST_F(TextureTest, SetsFiltersWrapAndModulate) {
    // GL starts with GL_MODULATE, so another mode is set first; otherwise the last check would
    // pass even if the load never touched it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const std::string path = writeUniform("grey.bmp", 8, 8, {90, 60, 30});
    // The two filters differ so that swapping them would show.
    ASSERT_NE(loadTexture(path.c_str(), false, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, GL_CLAMP), 0u);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_MODULATE);
}

TEST_F(TextureTest, MipmapsKeepTheAlphaChannelOnEveryLevel) {
    const std::string path = writeUniform("grey.bmp", 8, 8, {90, 60, 30});
    ASSERT_NE(loadTexture(path.c_str(), true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP), 0u);
    // Walks the whole chain: sides 8, 4, 2, 1 on levels 0 to 3, ending when 1 / 2 gives 0.
    for (GLint level = 0, side = 8; side >= 1; ++level, side /= 2) {
        SCOPED_TRACE(level);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH), side);
        EXPECT_GT(levelParameter(GL_TEXTURE_2D, level, GL_TEXTURE_ALPHA_SIZE), 0);
        for (const Rgba& texel : readBack(GL_TEXTURE_2D, level)) {
            // Averaging equal texels changes nothing, so each level must hold exactly the file's
            // colour with alpha (90 + 60 + 30) / 3 = 60.
            ASSERT_EQ(texel, (Rgba{90, 60, 30, 60}));
        }
    }
}

TEST_F(TextureTest, OnePixelHighImageBecomesOneDimensional) {
    std::vector<Rgb> row;
    // Red climbs by 4 up to 63 * 4 = 252, which still fits a byte, so no two texels are alike.
    for (int i = 0; i < 64; ++i) row.push_back({static_cast<std::uint8_t>(i * 4), 7, 0});
    const std::string path = write("row.bmp", 64, 1, row);

    const GLuint mipmapped =
        loadTexture(path.c_str(), false, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
    ASSERT_NE(mipmapped, 0u);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_1D), static_cast<GLint>(mipmapped));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(levelParameter(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH), 64);
    // Six halvings take 64 to 1, so level 6 is the last of a full chain.
    EXPECT_EQ(levelParameter(GL_TEXTURE_1D, 6, GL_TEXTURE_WIDTH), 1);

    const GLuint single = loadTexture(path.c_str(), true, GL_LINEAR, GL_LINEAR, GL_CLAMP);
    ASSERT_NE(single, 0u);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_1D), static_cast<GLint>(single));
    // With a filter that uses no mipmaps, level 1 is never specified and reports width 0.
    EXPECT_EQ(levelParameter(GL_TEXTURE_1D, 1, GL_TEXTURE_WIDTH), 0);
    const std::vector<Rgba> texels = readBack(GL_TEXTURE_1D, 0);
    ASSERT_EQ(texels.size(), 64u);
    // The alphas are 7 / 3 = 2 here and (252 + 7) / 3 = 86 in the last texel, both rounded down.
    EXPECT_EQ(texels[0], (Rgba{0, 7, 0, 2}));
    EXPECT_EQ(texels[63], (Rgba{252, 7, 0, 86}));
}

TEST_F(TextureTest, MissingFileCreatesNoTextureObject) {
    const std::string path = writeUniform("grey.bmp", 4, 4, {90, 60, 30});
    const GLuint before = loadTexture(path.c_str(), false, GL_LINEAR, GL_LINEAR, GL_REPEAT);
    ASSERT_NE(before, 0u);
    EXPECT_EQ(
        loadTexture((folder_ / "not-there.bmp").c_str(), true, GL_LINEAR, GL_LINEAR, GL_CLAMP), 0u);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(before));
    // Mesa hands out names in sequence, so a name taken by the failed load would show here.
    EXPECT_EQ(loadTexture(path.c_str(), false, GL_LINEAR, GL_LINEAR, GL_REPEAT), before + 1);
}

// An image wider than the driver's largest texture is left out as if missing, with one line
// saying so: no texture object, no GL error.
TEST_F(TextureTest, ImageBeyondTheLargestTextureIsLeftOutWithOneLine) {
    const GLint largest = integer(GL_MAX_TEXTURE_SIZE);
    // One row is enough to pass the limit and keeps the file small. Adding 4 leaves the row length
    // a multiple of four bytes if the limit is one, so the width is the only thing to object to.
    const std::string path = writeUniform("wide.bmp", largest + 4, 1, {90, 60, 30});
    // A good texture is bound first, so that an untouched binding differs from one reset to 0.
    const GLuint before = loadTexture(writeUniform("grey.bmp", 4, 4, {90, 60, 30}).c_str(), false,
                                      GL_LINEAR, GL_LINEAR, GL_REPEAT);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadTexture(path.c_str(), false, GL_LINEAR, GL_LINEAR, GL_REPEAT), 0u);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("wide.bmp is larger than this OpenGL's largest texture"), std::string::npos)
        << said;
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(before));
}

TEST_F(TextureTest, SameFileTwiceGivesTwoTexturesWithEqualContents) {
    const std::string path = write("sample.bmp", 4, 2, kSamplePixels);
    const GLuint first = loadTexture(path.c_str(), true, GL_LINEAR, GL_LINEAR, GL_CLAMP);
    // Read before the second load, which binds its own texture in place of this one.
    const std::vector<Rgba> firstTexels = readBack(GL_TEXTURE_2D, 0);
    const GLuint second = loadTexture(path.c_str(), true, GL_LINEAR, GL_LINEAR, GL_CLAMP);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(readBack(GL_TEXTURE_2D, 0), firstTexels);
}

struct RefusedCase {
    const char* what;
    std::int32_t width;
    std::int32_t height;
    Claims claims;
};

// GoogleTest finds this by argument type and uses it in messages; without it a failing case would
// be shown as raw bytes.
void PrintTo(const RefusedCase& refused, std::ostream* out) {
    *out << refused.what;
}

class RefusedTextureTest : public TextureTest, public ::testing::WithParamInterface<RefusedCase> {};

// Each of these files is read without complaint but has fewer packed 24-bit pixels than its
// size says, rows GL would read past, or no size at all: none may become a texture.
TEST_P(RefusedTextureTest, GivesNoTextureAndLeavesTheBindingAlone) {
    const RefusedCase& refused = GetParam();
    // 48 bytes of pixels are stored whatever the header claims; the cases are built around this
    // number.
    const std::size_t storedPixels = 16;
    const std::string path = write("refused.bmp", refused.width, refused.height,
                                   std::vector<Rgb>(storedPixels, Rgb{9, 9, 9}), refused.claims);
    const std::string good = writeUniform("good.bmp", 4, 4, {90, 60, 30});
    const GLuint before = loadTexture(good.c_str(), false, GL_LINEAR, GL_LINEAR, GL_REPEAT);
    // Shows that the refusal below comes from `loadTexture` and not from a file the reader
    // rejects.
    ASSERT_TRUE(readBmpFile(path.c_str()).has_value()) << "the file itself reads";
    EXPECT_EQ(loadTexture(path.c_str(), true, GL_LINEAR, GL_LINEAR, GL_CLAMP), 0u);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(before));
}

// Some cases in numbers: a 4 x 4 image needs 48 bytes but the first claims only 12, and 4 x 8
// needs 96 where 48 are stored. The 2 x 8 file holds all its 16 pixels, but its rows are 6 bytes,
// while GL's default unpack alignment steps 8 bytes per row and would read past the end.
INSTANTIATE_TEST_SUITE_P(
    NoImage, RefusedTextureTest,
    ::testing::Values(RefusedCase{"biSizeImage of one row", 4, 4, {24, 12}},
                      RefusedCase{"16 bits per pixel", 4, 4, {16, 0}},
                      RefusedCase{"8 rows claimed over 4 stored", 4, 8, {24, 48}},
                      RefusedCase{"top-down", 4, -4, {}}, RefusedCase{"width 0", 0, 4, {}},
                      RefusedCase{"negative width", -4, 4, {24, 48}},
                      RefusedCase{"rows of 6 bytes", 2, 8, {}}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or hyphens in test names, so both become underscores.
        // The results must stay distinct within the suite.
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ' || c == '-') c = '_';
        }
        return name;
    });

}  // namespace
