// The platform's small-file reading and whole-file replacement: a regular file only, no more than
// the caller allows, and a replaced file that a reader and two writers at once never find missing
// or in part.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/file_replace.h"
#include "platform/whole_file.h"

namespace {

namespace fs = std::filesystem;

class PlatformFilesTest : public ::testing::Test {
   protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("platform-files-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(PlatformFilesTest, ReadsARegularFileWithinItsLimitOnly) {
    const fs::path file = folder / "file";
    std::ofstream(file) << std::string(100, 'x');
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path name;
        std::size_t largest;
        const char* why;  // empty: read
    };
    const Case cases[] = {
        {file, 100, ""},
        {file, 99, "larger than 99 bytes"},
        {fifo, 100, "not a regular file"},
        {folder, 100, "a folder, not a regular file"},
        {folder / "missing", 100, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.string() + " " + std::to_string(c.largest));
        std::string text;
        std::string why;
        const platform::WholeFile found =
            platform::readWholeFile(c.name.c_str(), c.largest, text, why);
        const bool read = found == platform::WholeFile::Read;
        EXPECT_EQ(read, std::string(c.why).empty());
        EXPECT_EQ(found == platform::WholeFile::Missing, c.name.filename() == "missing");
        EXPECT_EQ(read ? text : why, read ? std::string(100, 'x') : std::string(c.why));
    }
}

TEST_F(PlatformFilesTest, TwoWritersAndAReaderNeverMeetAPartOrAMissingFile) {
    const fs::path file = folder / "settings.json";
    const std::string texts[2] = {std::string(20000, 'a'), std::string(40000, 'b')};
    ASSERT_EQ(platform::replaceFile(file.string(), texts[0]), 0);
    constexpr int kWrites = 200;
    std::atomic<int> failures{0};
    std::atomic<int> writersLeft{2};
    const auto writer = [&](const std::string& text) {
        for (int i = 0; i < kWrites; ++i) {
            if (platform::replaceFile(file.string(), text) != 0) ++failures;
        }
        --writersLeft;
    };
    std::thread first(writer, texts[0]);
    std::thread second(writer, texts[1]);
    int reads = 0;
    int badReads = 0;
    while (writersLeft > 0) {
        std::string text;
        std::string why;
        ++reads;
        if (platform::readWholeFile(file.c_str(), 1 << 20, text, why) !=
                platform::WholeFile::Read ||
            (text != texts[0] && text != texts[1])) {
            ++badReads;
        }
    }
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(badReads, 0) << "of " << reads;
    std::size_t left = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++left;
    EXPECT_EQ(left, 1u) << "no temporary file left";
}

}  // namespace
