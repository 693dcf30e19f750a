// Reading BMP files: damaged files give no image without allocating what they claim, good ones
// give their header block and pixels exactly as stored.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "allocation_watch.h"
#include "devices/bmp_reader.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kKeepAll = SIZE_MAX;

// The fields a file claims, and what it really holds behind its headers.
struct BmpFile {
    std::uint16_t type = 0x4D42;
    std::uint32_t offBits = 54;
    std::int32_t width = 64;
    std::int32_t height = 64;
    std::uint16_t bitCount = 24;
    std::uint32_t sizeImage = 0;
    std::size_t extraHeaderBytes = 0;  // a colour table or masks after the BITMAPINFOHEADER
    std::size_t pixelBytes = 12288;
    std::size_t keepBytes = kKeepAll;  // the file cut after this many bytes
};

void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A byte that tells its offset apart from its neighbours'.
std::uint8_t patternByte(std::size_t offset) {
    return static_cast<std::uint8_t>(offset * 7 % 251);
}

std::vector<std::uint8_t> fileBytes(const BmpFile& file) {
    std::vector<std::uint8_t> bytes(kFileHeaderSize + kInfoHeaderSize + file.extraHeaderBytes +
                                    file.pixelBytes);
    for (std::size_t i = kFileHeaderSize + kInfoHeaderSize; i < bytes.size(); ++i) {
        bytes[i] = patternByte(i);
    }
    put(bytes, 0, file.type, 2);
    put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    put(bytes, 10, file.offBits, 4);
    put(bytes, 14, kInfoHeaderSize, 4);
    put(bytes, 18, static_cast<std::uint32_t>(file.width), 4);
    put(bytes, 22, static_cast<std::uint32_t>(file.height), 4);
    put(bytes, 26, 1, 2);
    put(bytes, 28, file.bitCount, 2);
    put(bytes, 34, file.sizeImage, 4);
    if (file.keepBytes < bytes.size()) bytes.resize(file.keepBytes);
    return bytes;
}

class BmpReaderTest : public ::testing::Test {
   protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("bmp_reader_test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const BmpFile& file) {
        const std::string path = (folder_ / "image.bmp").string();
        const std::vector<std::uint8_t> bytes = fileBytes(file);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path folder_;
};

struct DamagedCase {
    const char* what;
    BmpFile file;
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.what;
}

class DamagedBmpTest : public BmpReaderTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedBmpTest, GivesNoImageAndAllocatesNothingLarge) {
    const std::string path = write(GetParam().file);
    resetAllocationWatch();
    EXPECT_FALSE(readBmpFile(path.c_str()).has_value());
    // Never more than the file holds: every file in the table is under 13 kB.
    EXPECT_LE(largestAllocation(), 1u << 14);
}

BmpFile cut(std::size_t keepBytes) {
    BmpFile file;
    file.keepBytes = keepBytes;
    return file;
}

BmpFile claiming(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                 std::uint32_t sizeImage = 0) {
    BmpFile file;
    file.width = width;
    file.height = height;
    file.bitCount = bitCount;
    file.sizeImage = sizeImage;
    file.pixelBytes = 6;
    return file;
}

BmpFile withOffBits(std::uint32_t offBits) {
    BmpFile file;
    file.offBits = offBits;
    return file;
}

BmpFile withType(std::uint16_t type) {
    BmpFile file;
    file.type = type;
    return file;
}

// The overflow cases are chosen so that 32-bit wrap-around would give 0 bytes of pixels, which
// the file holds: only the overflow test itself refuses them.
INSTANTIATE_TEST_SUITE_P(
    Refused, DamagedBmpTest,
    ::testing::Values(
        DamagedCase{"empty file", cut(0)}, DamagedCase{"file header cut short", cut(10)},
        DamagedCase{"signature MB", withType(0x424D)},
        DamagedCase{"signature of zeros", withType(0)}, DamagedCase{"bfOffBits 0", withOffBits(0)},
        DamagedCase{"bfOffBits 20", withOffBits(20)}, DamagedCase{"bfOffBits 53", withOffBits(53)},
        DamagedCase{"bfOffBits far beyond the file", withOffBits(0xFFFFFFF0)},
        DamagedCase{"header block cut short", cut(kFileHeaderSize + 20)},
        DamagedCase{"pixels cut short by one byte", cut(54 + 12287)},
        DamagedCase{"biSizeImage of 2 GB", claiming(64, 64, 24, 0x80000000)},
        DamagedCase{"biSizeImage of 4 GB", claiming(64, 64, 24, 0xFFFFFFFF)},
        DamagedCase{"computed size of 2 GB", claiming(16384, 43690, 24)},
        DamagedCase{"width times bits overflows", claiming(0x40000000, 1, 24)},
        DamagedCase{"row bytes times height overflows", claiming(8192, 131072, 32)},
        DamagedCase{"height INT_MIN", claiming(1, INT_MIN, 32)},
        DamagedCase{"negative width", claiming(-64, 64, 24)}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

TEST_F(BmpReaderTest, MissingFileGivesNoImage) {
    EXPECT_FALSE(readBmpFile((folder_ / "not-there.bmp").string().c_str()).has_value());
}

// Whatever stands in place of the file and is not a regular file counts as missing, and the
// reader returns at once: a FIFO nobody writes would otherwise hold the open for good.
TEST_F(BmpReaderTest, AnythingButARegularFileGivesNoImage) {
    const std::string fifo = (folder_ / "fifo.bmp").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (folder_ / "folder.bmp").string();
    std::filesystem::create_directory(folder);
    for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
        EXPECT_FALSE(readBmpFile(path.c_str()).has_value()) << path;
    }
}

// A side beyond the limit is refused from the headers: a sparse file of a few kilobytes on disk
// may claim 805 MB of pixels, none of which is allocated. A side at the limit reads.
TEST_F(BmpReaderTest, SideBeyondTheLimitIsRefusedBeforeThePixelsAreRead) {
    constexpr std::int32_t kLimit = 16384;
    const struct {
        std::int32_t width, height;
        bool whole;      // the file holds every row it claims (else it is cut after its headers)
        bool oversized;  // what the reader says of it
    } cases[] = {
        {kLimit + 4, 16, true, true},
        {16, kLimit + 1, true, true},
        {16, -(kLimit + 1), true, true},
        {kLimit + 4, 16, false, false},  // refused as damaged, not as too large
    };
    for (const auto& c : cases) {
        BmpFile file;
        file.width = c.width;
        file.height = c.height;
        file.pixelBytes = 0;
        const std::string path = write(file);
        const std::uint64_t pixelBytes = std::uint64_t{3} * static_cast<std::uint32_t>(c.width) *
                                         static_cast<std::uint32_t>(std::abs(c.height));
        // Sparse: the pixels read as zeros and take no room on disk.
        if (c.whole) std::filesystem::resize_file(path, 54 + pixelBytes);
        resetAllocationWatch();
        bool oversized = !c.oversized;
        EXPECT_FALSE(readBmpFile(path.c_str(), kLimit, &oversized).has_value());
        EXPECT_EQ(oversized, c.oversized) << c.width << " x " << c.height;
        EXPECT_LE(largestAllocation(), 1u << 14);
    }
    BmpFile atLimit;
    atLimit.width = kLimit;
    atLimit.height = 1;
    atLimit.pixelBytes = 3 * kLimit;
    const std::string path = write(atLimit);
    EXPECT_TRUE(readBmpFile(path.c_str(), kLimit).has_value());
}

TEST_F(BmpReaderTest, UsualFileGivesItsInfoHeaderAndPixelsAsStored) {
    const std::string path = write(BmpFile{});
    const auto image = readBmpFile(path.c_str());
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->header.size, 40u);
    ASSERT_EQ(image->pixels.size, 12288u);
    EXPECT_EQ(bmpWidth(*image), 64);
    EXPECT_EQ(bmpHeight(*image), 64);
    EXPECT_EQ(bmpBitCount(*image), 24);
    for (std::size_t i = 0; i < image->pixels.size; ++i) {
        ASSERT_EQ(image->pixels.bytes[i], patternByte(54 + i)) << "pixel byte " << i;
    }
}

TEST_F(BmpReaderTest, TopDownFileGivesItsRowsInStoredOrder) {
    BmpFile file;
    file.width = 4;
    file.height = -4;
    file.pixelBytes = 48;
    const std::string path = write(file);
    const auto image = readBmpFile(path.c_str());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(bmpHeight(*image), -4);
    ASSERT_EQ(image->pixels.size, 48u);
    EXPECT_EQ(image->pixels.bytes[0], patternByte(54));
    EXPECT_EQ(image->pixels.bytes[47], patternByte(54 + 47));
}

TEST_F(BmpReaderTest, BytesBeyondThePixelDataAreIgnored) {
    BmpFile file;
    file.pixelBytes = 12288 + 100;
    const std::string path = write(file);
    const auto image = readBmpFile(path.c_str());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels.size, 12288u);
}

TEST_F(BmpReaderTest, HeaderBlockKeepsWhatFollowsTheInfoHeader) {
    BmpFile file;
    file.extraHeaderBytes = 8;
    file.offBits = 62;
    const std::string path = write(file);
    const auto image = readBmpFile(path.c_str());
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->header.size, 48u);
    EXPECT_EQ(image->header.bytes[47], patternByte(61));
    ASSERT_EQ(image->pixels.size, 12288u);
    EXPECT_EQ(image->pixels.bytes[0], patternByte(62));
}

TEST_F(BmpReaderTest, NonZeroBiSizeImageIsTheSizeRead) {
    BmpFile file;
    file.sizeImage = 100;
    const std::string path = write(file);
    const auto image = readBmpFile(path.c_str());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels.size, 100u);
}

TEST_F(BmpReaderTest, RowsAreRoundedUpToWholeBytesOnly) {
    // 5 pixels of 4 bits: 20 bits, 3 bytes per row, not padded to 4.
    const std::string path = write(claiming(5, 2, 4));
    const auto image = readBmpFile(path.c_str());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels.size, 6u);
}

}  // namespace
