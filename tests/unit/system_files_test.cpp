// The platform's file calls that differ between the systems, run on each (the Windows build
// under Wine): a file replaced whole again and again, a replace that cannot happen, UTF-8 names,
// and what the regular-file opener refuses. platform_files_test.cpp holds the POSIX cases.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_replace.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;

namespace {

class SystemFilesTest : public ::testing::Test {
   protected:
    void SetUp() override {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = fs::temp_directory_path() / ("system-files-" + std::to_string(stamp));
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // `name` inside the test's folder, as the UTF-8 text the game passes around.
    std::string path(const std::string& name) const {
        return (folder / fs::path(reinterpret_cast<const char8_t*>(name.c_str()))).string();
    }

    // The whole file at `name` through the regular-file opener; "(none)" when it refuses it.
    std::string read(const std::string& name) const {
        std::FILE* file = platform::openRegularFile(path(name).c_str());
        if (!file) return "(none)";
        std::string text;
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            text.append(buffer, n);
        }
        std::fclose(file);
        return text;
    }

    fs::path folder;
};

// Windows' rename() refuses to replace a file: a settings file written that way saved once.
// Nothing but the file is left in its folder.
TEST_F(SystemFilesTest, ReplacesAFileAgainAndAgainLeavingNoTemporaryFile) {
    for (const std::string text : {"first\n", "second, longer\n", "3\n"}) {
        ASSERT_EQ(platform::replaceFile(path("settings.json"), text), 0);
        EXPECT_EQ(read("settings.json"), text);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A file where its folder should be: an error number, the old state, no temporary file.
TEST_F(SystemFilesTest, AReplaceThatCannotHappenSaysSoAndLeavesNothing) {
    ASSERT_EQ(platform::replaceFile(path("blocker"), "x"), 0);
    EXPECT_NE(platform::replaceFile(path("blocker/settings.json"), "{}\n"), 0);
    EXPECT_EQ(read("blocker"), "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The game keeps every name as UTF-8; Windows takes its file names as UTF-16.
TEST_F(SystemFilesTest, NamesOutsideAsciiAreTheSameFileBothWays) {
    const std::string name = "r\xc3\xa9glages-\xe2\x9c\x93.json";  // "réglages-✓.json"
    ASSERT_EQ(platform::replaceFile(path(name), "{\"volume\":3}\n"), 0);
    EXPECT_EQ(read(name), "{\"volume\":3}\n");
    bool listed = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::u8string listedName = entry.path().filename().u8string();
        listed |= std::string(listedName.begin(), listedName.end()) == name;
    }
    EXPECT_TRUE(listed) << "the file is listed under its UTF-8 name";
}

TEST_F(SystemFilesTest, TheRegularFileOpenerRefusesFoldersAndMissingFiles) {
    fs::create_directories(folder / "a-folder");
    EXPECT_EQ(read("a-folder"), "(none)");
    EXPECT_EQ(read("missing"), "(none)");
}

}  // namespace
