// The platform's small-file reading and whole-file replacement: a regular file only, no more than
// the caller allows, and a replaced file that a reader and two writers at once never find missing
// or in part. Where the user's pictures go.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/file_replace.h"
#include "platform/stamped_name.h"
#include "platform/user_folders.h"
#include "platform/whole_file.h"

namespace {

namespace fs = std::filesystem;

// Runs the platform's file helpers against real files in a scratch folder that each test gets
// empty and that is removed after it. The tests share nothing else, so they can run in any order.
// The pictures test also changes the process's environment, which the fixture does not restore;
// that test saves and puts back the variables itself. The checks on names and leftovers depend on
// the folder holding only what the test put there.
class PlatformFilesTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // The process number keeps two test processes running at once from emptying each other's
        // folder.
        folder = fs::path(::testing::TempDir()) / ("platform-files-" + std::to_string(::getpid()));
        // A run that died before TearDown may have left files under a reused process number.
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
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait for ever;
    // the case also needs the reader to return.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path name;
        std::size_t largest;
        const char* why;  // empty: read
    };
    // The file holds 100 bytes, so the limits 100 and 99 pin the boundary: a file exactly as large
    // as the limit is still read.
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
        // Only the absent name may count as Missing; the other refusals must give neither Read nor
        // Missing.
        EXPECT_EQ(found == platform::WholeFile::Missing, c.name.filename() == "missing");
        EXPECT_EQ(read ? text : why, read ? std::string(100, 'x') : std::string(c.why));
    }
}

TEST_F(PlatformFilesTest, TwoWritersAndAReaderNeverMeetAPartOrAMissingFile) {
    const fs::path file = folder / "settings.json";
    // The texts differ in both letter and length, so a cut or mixed file equals neither: 20000 of
    // the 40000 'b's, for instance, match no text.
    const std::string texts[2] = {std::string(20000, 'a'), std::string(40000, 'b')};
    // The file has to exist before the threads start, or an early read could find it missing and
    // count as bad.
    ASSERT_EQ(platform::replaceFile(file.string(), texts[0]), 0);
    constexpr int kWrites = 200;
    std::atomic<int> failures{0};
    std::atomic<int> writersLeft{2};
    const auto writer = [&](const std::string& text) {
        for (int i = 0; i < kWrites; ++i) {
            if (platform::replaceFile(file.string(), text) != 0) ++failures;
        }
        // Counted down after the last write, so the reader's loop goes on until both writers are
        // through.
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
        // The limit of 1048576 bytes is far above the longer text, so size is never the reason for
        // a bad read.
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

// The pictures folder, where screenshots go: the variable when it is an absolute path, else what
// the desktop's user-dirs.dirs names, else ~/Pictures.
TEST_F(PlatformFilesTest, FindsThePicturesFolderAsTheDesktopNamesIt) {
    constexpr const char* kNames[] = {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"};
    // Copies, because a later setenv or unsetenv may invalidate the pointer getenv gave; `had`
    // tells an unset variable from an empty one.
    std::string kept[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(kNames[i]);
        had[i] = value != nullptr;
        kept[i] = value ? value : "";
    }
    // This home is never created: the expected folders are only named and need not exist.
    const std::string home = (folder / "home").string();
    const std::string config = (folder / "config").string();
    fs::create_directories(config);
    struct Case {
        const char* variable;  // XDG_PICTURES_DIR, null: unset
        const char* dirs;      // user-dirs.dirs, null: no file
        bool withHome;
        std::string expected;
    };
    // Relative paths are passed over at both levels: "shots" gives way to the dirs file, and
    // "Bilder" in that file gives way to Pictures under the home.
    const Case cases[] = {
        {"/srv/shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", true, "/srv/shots"},
        {"shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", true, home + "/Bilder"},
        {nullptr, "# a comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_PICTURES_DIR=\"/media/pics\"",
         true, "/media/pics"},
        {nullptr, "XDG_PICTURES_DIR=\"Bilder\"", true, home + "/Pictures"},
        {nullptr, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"", true, home + "/Pictures"},
        {nullptr, nullptr, true, home + "/Pictures"},
        {nullptr, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        if (c.variable) {
            setenv("XDG_PICTURES_DIR", c.variable, 1);
        } else {
            unsetenv("XDG_PICTURES_DIR");
        }
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // Otherwise the file of the case before would answer for a case that has none.
        fs::remove(fs::path(config) / "user-dirs.dirs");
        if (c.dirs) std::ofstream(fs::path(config) / "user-dirs.dirs") << c.dirs << "\n";
        if (c.withHome) {
            setenv("HOME", home.c_str(), 1);
        } else {
            unsetenv("HOME");
            // Set again at the start of each case, so it must be unset here, after that, to leave
            // no configuration folder to look in.
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(platform::userPicturesFolder(), c.expected)
            << (c.variable ? c.variable : "(unset)") << " / " << (c.dirs ? c.dirs : "(no file)");
    }
    // The checks above are EXPECTs, which do not leave the test, so a failed case still gets its
    // environment restored.
    for (int i = 0; i < 3; ++i) {
        if (had[i]) {
            setenv(kNames[i], kept[i].c_str(), 1);
        } else {
            unsetenv(kNames[i]);
        }
    }
}

// Replays and screenshots are named by the moment they are made; names taken within one second go
// on with "-2", "-3", ... and none is given once a hundred are taken.
TEST_F(PlatformFilesTest, AStampedNameIsTheFirstFreeOneOfItsSecond) {
    std::tm moment = {};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 22;
    moment.tm_hour = 10;
    moment.tm_min = 53;
    moment.tm_sec = 8;
    // Lets mktime work out daylight saving itself; the fields are local time, as is the stamp
    // expected below.
    moment.tm_isdst = -1;
    const std::time_t when = std::mktime(&moment);
    const std::string stamp = "2026-12-22_10-53-08";
    const auto take = [&](const std::string& name) { std::ofstream(folder / name) << "x"; };
    const auto next = [&] { return platform::freeStampedPath(folder.string(), when, ".png"); };

    EXPECT_EQ(next().path, (folder / (stamp + ".png")).string());
    take(stamp + ".png");
    take(stamp + ".jsonl");  // another kind's name takes nothing from this one
    EXPECT_EQ(next().path, (folder / (stamp + "-2.png")).string());
    // With the plain name already taken, these 98 make 99, which leaves "-100" as the hundredth
    // and last.
    for (int n = 2; n <= 99; ++n) take(stamp + "-" + std::to_string(n) + ".png");
    EXPECT_EQ(next().path, (folder / (stamp + "-100.png")).string());
    take(stamp + "-100.png");
    const platform::StampedPath none = next();
    EXPECT_EQ(none.path, "");
    // The stamp is still given when no path is free.
    EXPECT_EQ(none.stamp, stamp);

    struct Case {
        const char* name;
        bool stamped;
    };
    // A stamp is 19 characters and whatever follows it is not judged; the third name stops at 18.
    const Case cases[] = {
        {"2026-12-22_10-53-08.jsonl", true},  {"2026-12-22_10-53-08-2.png", true},
        {"2026-12-22_10-53-0", false},        {"2026-12-22 10-53-08.jsonl", false},
        {"2026-12-2a_10-53-08.jsonl", false}, {"notes.jsonl", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::startsWithStamp(c.name), c.stamped) << c.name;
}

}  // namespace
