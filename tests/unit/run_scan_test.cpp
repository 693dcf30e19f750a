// The watched run's scan: which pass a place on the timeline names, and each pass's time.
#include "replay/run_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Each test writes its own recording to a temporary file and scans it; the process id in the name
// keeps test processes running side by side apart.
class RunScanTest : public ::testing::Test {
   protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() /
                 ("run_scan_test-" + std::to_string(::getpid()) + ".jsonl"))
                    .string();
    }
    void TearDown() override {
        // The scan ends before the file it was started on is removed.
        stopRunScan();
        std::filesystem::remove(path_);
    }
    void scan(const std::string& lines) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the scan opens it.
        std::ofstream(path_) << lines;
        startRunScan(path_);
        scanRun(1000);
    }
    std::string path_;
};

// Counter frequency 1000: passes 0-2 of 10 ticks (readings 10, 20, 30), pass 3 of none (30),
// passes 4-5 of 5 (35, 40), then the recorded F1: the run ends before it.
constexpr const char* kRun =
    "{\"header\": {\"counterFrequency\": 1000}}\n"
    "{\"ticks\": 10, \"repeat\": 3}\n"
    "{\"ticks\": 0}\n"
    "{\"ticks\": 5, \"repeat\": 2}\n"
    "{\"ticks\": 5, \"message\": {\"key\": 112}}\n"
    "{\"ticks\": 5, \"repeat\": 9}\n";

TEST_F(RunScanTest, PlacesNameTheLastPassAtOrBeforeThemAndPassesTheirReadings) {
    scan(kRun);
    EXPECT_TRUE(runScanDone());
    // 3 + 1 + 2 passes; neither the line with the key message nor the 9 repeats after it count.
    EXPECT_EQ(runScannedPasses(), 6);
    EXPECT_EQ(runScanFrequency(), 1000);
    // At 30 ticks passes 2 and 3 share a reading and the later one wins; before the first reading,
    // 10, the answer is -1.
    const struct {
        std::int64_t ticks, pass;
    } places[] = {{0, -1}, {9, -1}, {10, 0}, {19, 0}, {20, 1},
                  {30, 3}, {34, 3}, {35, 4}, {40, 5}, {1000, 5}};
    for (const auto& p : places) {
        EXPECT_EQ(runPassAtTicks(p.ticks), p.pass) << "at " << p.ticks << " ticks";
    }
    const std::int64_t readings[] = {10, 20, 30, 30, 35, 40};
    for (std::int64_t pass = 0; pass < 6; ++pass) {
        EXPECT_EQ(runTicksAtPass(pass), readings[pass]) << "pass " << pass;
    }
    // Out of range passes clamp: -1 gives the start, 99 the last reading.
    EXPECT_EQ(runTicksAtPass(-1), 0);
    EXPECT_EQ(runTicksAtPass(99), 40);
}

TEST_F(RunScanTest, ADamagedLineEndsTheScanWithThePassesBeforeIt) {
    // The valid line after the negative ticks would make a fifth pass if the scan read on.
    scan(
        "{\"header\": {\"counterFrequency\": 1000}}\n{\"ticks\": 10, \"repeat\": 4}\n{\"ticks\": "
        "-3}\n"
        "{\"ticks\": 10}\n");
    EXPECT_TRUE(runScanDone());
    EXPECT_EQ(runScannedPasses(), 4);
    EXPECT_EQ(runPassAtTicks(1000), 3);
}

}  // namespace
