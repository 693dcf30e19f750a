// The sound device and WAV loading on the model sound device: malformed files refused without
// taking a slot, the chunk walk's tolerances, the table's limits, release and shutdown, and the
// generated sounds of make-assets read back.
#include "devices/sound_device.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/load_tables.h"
#include "devices/riff_reader.h"
#include "devices/sound_slots.h"
#include "platform/sim/sim_platform.h"
#include "platform/sound_buffers.h"

namespace {

namespace fs = std::filesystem;

// Pieces of WAV files, byte by byte.
std::string le16(std::uint16_t value) {
    // The brace list makes a string of exactly two chars, so a zero byte counts as contents
    // instead of ending the string. 11025 is 0x2B11 and comes out as 11 2B.
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Low half first, as RIFF stores its numbers: 300 is 0x12C and comes out as 2C 01 00 00.
std::string le32(std::uint32_t value) {
    return le16(value & 0xFFFF) + le16(value >> 16);
}

// A chunk with its header and pad byte; `declared` overrides the size written in the header.
std::string chunk(const std::string& id, const std::string& contents, std::int64_t declared = -1) {
    // A negative `declared` means the true size. The parameter is 64 bits wide so that -1 stays
    // apart from the whole range of 32-bit sizes a case may want to put in the header.
    const std::uint32_t size = declared < 0 ? static_cast<std::uint32_t>(contents.size())
                                            : static_cast<std::uint32_t>(declared);
    std::string bytes = id + le32(size) + contents;
    // The pad follows the real contents, not the declared size, and the header does not count it:
    // "abc" is written with size 3 but takes 8 + 4 bytes.
    if (contents.size() % 2 == 1) bytes += '\0';
    return bytes;
}

// A 16-byte format chunk's contents.
std::string format(std::uint16_t tag, std::uint16_t channels = 1, std::uint16_t bits = 8) {
    const std::uint32_t rate = 11025;
    // Bytes of one sample across the channels: 1 for the default 8-bit mono, 2 for 8-bit stereo or
    // 16-bit mono.
    const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
    // The fields take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. Tests cut and compare files by offset, so
    // their order and widths must stay.
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits);
}

// The form size counts the four-letter form type and the body, but not the 8 bytes in front of
// them. plainWave() has a body of 24 + 308 bytes, so it declares 336 and is 344 bytes long.
std::string riff(const std::string& form, const std::string& body) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + body.size())) + form + body;
}

std::string samples(std::size_t count) {
    std::string bytes;
    // The values climb from 100 to 149 and then start over.
    for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(100 + i % 50);
    return bytes;
}

// The usual small PCM file: 16-byte format chunk, 300 samples.
std::string plainWave() {
    // Offsets that other tests rely on: format header at 12, its contents at 20, data header at
    // 36, samples from 44.
    return riff("WAVE", chunk("fmt ", format(1)) + chunk("data", samples(300)));
}

// A fresh temporary folder, removed with the object.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp writes the chosen name over the X's, so it needs a writable string and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "sound-device-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // file is therefore complete before a caller opens it by the returned path.
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

// Samples a buffer holds, found through the positions it accepts.
std::uint32_t sampleCount(platform::SoundBuffer buffer) {
    // Binary search for the largest accepted position, which is taken as the count: a buffer of
    // 300 samples has to accept 300 and refuse 301. Position 0 is not tried, so a result of 0
    // means that each position tried was refused. Counts above 2^24 would be reported as 2^24.
    std::uint32_t low = 0, high = 1u << 24;
    while (low < high) {
        // Rounded up so that the range shrinks on both branches. With low 4 and high 5 a
        // rounded-down middle would be 4, and accepting it would loop forever.
        const std::uint32_t middle = (low + high + 1) / 2;
        if (platform::setSoundBufferPosition(buffer, middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// Checks both fields because they can differ: a released slot has no buffer but still has inUse
// set.
bool anySlotTaken() {
    for (const SoundSlot& slot : soundTable) {
        if (slot.inUse != 0 || slot.buffer != platform::kNoBuffer) return true;
    }
    return false;
}

// Starts each test with an open device and an empty folder. The folder is a member, so it is
// removed after TearDown has shut the sound down.
class SoundDeviceTest : public ::testing::Test {
   protected:
    void SetUp() override { startDevice(true); }
    void TearDown() override { shutdownSound(); }

    void startDevice(bool available) {
        // The shutdown comes first because a test may call this again with the device from SetUp
        // still open; the model is then reset with nothing left over from that start.
        shutdownSound();
        sim::resetSoundDevice(available);
        ASSERT_EQ(initSound(), available ? 1 : 0);
    }

    TempFolder folder;
};

// `what` becomes part of the test's name, so it has to be unique within the suite once its spaces
// are replaced.
struct MalformedCase {
    const char* what;
    std::string bytes;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of its type.
// Without it a failure would dump the raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.what;
}

class MalformedWaveTest : public SoundDeviceTest,
                          public ::testing::WithParamInterface<MalformedCase> {};

// The good file at the end shows that the refusal had no lasting effect: the device still loads,
// and slot 0 is still the next one handed out.
TEST_P(MalformedWaveTest, IsRefusedWithoutTakingASlot) {
    const std::string path = folder.write("bad.WAV", GetParam().bytes);
    EXPECT_EQ(loadSound(path.c_str()), kNoSound);
    EXPECT_FALSE(anySlotTaken());
    EXPECT_EQ(loadSound(folder.write("good.WAV", plainWave()).c_str()), 0);
}

// 24 bytes: an 8-byte header and 16 bytes of contents.
const std::string kFmt = chunk("fmt ", format(1));

// The cuts follow from the layout. A file with a format chunk and an empty data chunk is 12 + 24 +
// 8 = 44 bytes, so keeping 40 leaves the "data" id without its size. Keeping 26 bytes of the plain
// file leaves 26 - 20 = 6 of the 16 format bytes. The data chunk wholly past the end declares 300
// bytes where the file holds none.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedWaveTest,
    ::testing::Values(
        MalformedCase{"empty", ""},
        MalformedCase{"text", "This is a note about sounds, not a sound at all.\n"},
        MalformedCase{"no RIFF", "RIFX" + plainWave().substr(4)},
        MalformedCase{"wrong form", riff("AVI ", kFmt + chunk("data", samples(300)))},
        MalformedCase{"PCM tag 2", riff("WAVE", chunk("fmt ", format(2)) + chunk("data", "ab"))},
        MalformedCase{"no data chunk", riff("WAVE", kFmt + chunk("LIST", "INFOabcd"))},
        MalformedCase{"data chunk after the form ends",
                      riff("WAVE", kFmt) + chunk("data", samples(300))},
        MalformedCase{"data header cut off", riff("WAVE", kFmt + chunk("data", "")).substr(0, 40)},
        MalformedCase{"data chunk wholly past the end",
                      riff("WAVE", kFmt + chunk("data", "", 300))},
        MalformedCase{"format chunk cut short", plainWave().substr(0, 26)},
        MalformedCase{"format chunk larger than the file",
                      riff("WAVE", chunk("fmt ", format(1), 5000) + chunk("data", samples(300)))},
        MalformedCase{
            "chunk before the format larger than the file",
            riff("WAVE", chunk("LIST", "INFO", 0x7FFFFFF0) + kFmt + chunk("data", samples(300)))},
        MalformedCase{"form header only", "RIFF" + le32(4)},
        MalformedCase{"data before the format", riff("WAVE", chunk("data", samples(300)) + kFmt)}),
    [](const auto& info) {
        // gtest accepts letters, digits and underscores in these names, so "no RIFF" becomes
        // "no_RIFF".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(SoundDeviceTest, MissingFileIsRefusedWithoutTakingASlot) {
    EXPECT_EQ(loadSound((folder.path / "absent.WAV").c_str()), kNoSound);
    EXPECT_FALSE(anySlotTaken());
}

// `samples` counts the bytes of the data chunk that the file really holds, whatever the format
// chunk says about channels and bits.
struct LoadableCase {
    const char* what;
    std::string bytes;
    std::uint32_t samples;
};
void PrintTo(const LoadableCase& c, std::ostream* out) {
    *out << c.what;
}

class LoadableWaveTest : public SoundDeviceTest,
                         public ::testing::WithParamInterface<LoadableCase> {};

// Status 0 is a stopped sound and 1 a playing one. The empty data chunk goes through the same
// steps: it gets a buffer of 0 samples and still reports 1 right after the play call.
TEST_P(LoadableWaveTest, LoadsIntoTheFirstSlotWithItsSamples) {
    const std::string path = folder.write("ok.WAV", GetParam().bytes);
    ASSERT_EQ(loadSound(path.c_str()), 0);
    EXPECT_EQ(soundTable[0].inUse, 1);
    // An ASSERT, since probing the buffer for its length makes no sense without one.
    ASSERT_NE(soundTable[0].buffer, platform::kNoBuffer);
    EXPECT_EQ(sampleCount(soundTable[0].buffer), GetParam().samples);
    EXPECT_EQ(soundStatus(0), 0);
    EXPECT_EQ(playSound(0, kPlayOnce), 1);
    EXPECT_EQ(soundStatus(0), 1);
}

const std::string kData = chunk("data", samples(300));

// Cutting at 44 + 301 drops just the pad byte of the 301 samples, so the form size then claims one
// byte more than the file has. Where the data chunk declares 1000 bytes, the 300 present are what
// gets loaded. The 18-byte format chunk ends in a 16-bit zero after the usual fields.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadableWaveTest,
    ::testing::Values(
        LoadableCase{"16-byte format chunk", plainWave(), 300},
        LoadableCase{"18-byte format chunk",
                     riff("WAVE", chunk("fmt ", format(1) + le16(0)) + kData), 300},
        LoadableCase{"LIST chunk before the format",
                     riff("WAVE", chunk("LIST", "INFOISFT" + le32(4) + "tool") + kFmt + kData),
                     300},
        LoadableCase{"odd-sized chunk and its pad byte before the format",
                     riff("WAVE", chunk("junk", "abc") + kFmt + kData), 300},
        LoadableCase{"other chunks between the format and the data",
                     riff("WAVE", kFmt + chunk("fact", le32(300)) + chunk("LIST", "INFO") + kData),
                     300},
        LoadableCase{"odd-sized data as the last chunk without its pad byte",
                     riff("WAVE", kFmt + chunk("data", samples(301))).substr(0, 44 + 301), 301},
        // Stereo and 16-bit files are played byte by byte as 8-bit mono samples.
        LoadableCase{"stereo 8-bit", riff("WAVE", chunk("fmt ", format(1, 2, 8)) + kData), 300},
        LoadableCase{"mono 16-bit", riff("WAVE", chunk("fmt ", format(1, 1, 16)) + kData), 300},
        LoadableCase{"data chunk claiming more than the file holds",
                     riff("WAVE", kFmt + chunk("data", samples(300), 1000)), 300},
        LoadableCase{"form size larger than the file",
                     "RIFF" + le32(100000) + plainWave().substr(8), 300},
        LoadableCase{"another form before the wave form",
                     riff("AVI ", chunk("LIST", "INFO")) + plainWave(), 300},
        LoadableCase{"empty data chunk", riff("WAVE", kFmt + chunk("data", "")), 0}),
    [](const auto& info) {
        // Hyphens are replaced as well, because "16-byte format chunk" would not be a valid gtest
        // name.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ' || c == '-') c = '_';
        return name;
    });

TEST_F(SoundDeviceTest, SameFileTwiceGivesTwoIndependentBuffers) {
    const std::string path = folder.write("turn.WAV", plainWave());
    ASSERT_EQ(loadSound(path.c_str()), 0);
    ASSERT_EQ(loadSound(path.c_str()), 1);
    // Each load makes its own buffer, even for the same path. The steps below depend on it: slot 0
    // is played and released while slot 1 stays stopped and usable.
    EXPECT_NE(soundTable[0].buffer, soundTable[1].buffer);

    ASSERT_EQ(playSound(0, kPlayLooping), 1);
    // The status is a set of bits: 1 for playing and 4 for looping, 5 together.
    EXPECT_EQ(soundStatus(0), 1 | 4);
    EXPECT_EQ(soundStatus(1), 0);
    EXPECT_EQ(releaseSound(0), 1);
    EXPECT_EQ(playSound(1, kPlayOnce), 1);
    EXPECT_EQ(soundStatus(1), 1);
}

TEST_F(SoundDeviceTest, NoDeviceMakesEveryLoadFail) {
    // Closes the device that SetUp opened and starts again without one; initSound returns 0 there.
    startDevice(false);
    const std::string path = folder.write("turn.WAV", plainWave());
    EXPECT_EQ(loadSound(path.c_str()), kNoSound);
    EXPECT_FALSE(anySlotTaken());

    // A second start-up opens nothing and the loads still fail.
    EXPECT_EQ(initSound(), 1);
    // The 1 from the second start does not mean that there is a device: loading is still refused.
    EXPECT_EQ(loadSound(path.c_str()), kNoSound);
    EXPECT_FALSE(anySlotTaken());
    EXPECT_EQ(shutdownSound(), 1);
}

TEST_F(SoundDeviceTest, FullTableRefusesTheNextLoad) {
    const std::string path = folder.write("turn.WAV", plainWave());
    // Slots are handed out in order from 0, so the last load that succeeds gets kMaxSounds - 1.
    for (std::int32_t slot = 0; slot < kMaxSounds; ++slot) {
        ASSERT_EQ(loadSound(path.c_str()), slot);
    }
    EXPECT_EQ(loadSound(path.c_str()), kNoSound);
}

TEST_F(SoundDeviceTest, ReleasedSlotsStayTakenUntilTheNextStart) {
    const std::string path = folder.write("turn.WAV", plainWave());
    ASSERT_EQ(loadSound(path.c_str()), 0);
    ASSERT_EQ(loadSound(path.c_str()), 1);
    // Releasing clears the handle in the table, so both are kept here to ask the platform about
    // the buffers themselves afterwards.
    const platform::SoundBuffer first = soundTable[0].buffer;
    const platform::SoundBuffer second = soundTable[1].buffer;
    ASSERT_EQ(playSound(0, kPlayLooping), 1);

    EXPECT_EQ(releaseSound(0), 1);
    EXPECT_EQ(soundTable[0].buffer, platform::kNoBuffer);
    EXPECT_EQ(soundTable[0].inUse, 1);
    EXPECT_EQ(soundStatus(0), kNoSoundStatus);
    // The old handle is refused, so the buffer is gone and not merely forgotten by the table,
    // although it was looping when released.
    EXPECT_FALSE(platform::playSoundBuffer(first, false));
    EXPECT_EQ(releaseSound(kNoSound), 1);
    // Slot 0 has no buffer now but is still in use, so the load moves on to 2. A released number
    // is not given to another sound before the next initSound.
    EXPECT_EQ(loadSound(path.c_str()), 2);

    EXPECT_EQ(releaseAllSounds(), 1);
    // Slot 0 was released before, so releaseAllSounds also has to cope with a slot that has no
    // buffer.
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(soundTable[slot].buffer, platform::kNoBuffer);
        EXPECT_EQ(soundTable[slot].inUse, 1);
    }
    EXPECT_FALSE(platform::playSoundBuffer(second, false));

    // Starting again empties the table; the first load takes slot 0 once more.
    EXPECT_EQ(initSound(), 1);
    EXPECT_FALSE(anySlotTaken());
    EXPECT_EQ(loadSound(path.c_str()), 0);
}

TEST_F(SoundDeviceTest, ShutdownStopsAndReleasesEverythingAndClosesTheDevice) {
    const std::string path = folder.write("turn.WAV", plainWave());
    ASSERT_EQ(loadSound(path.c_str()), 0);
    const platform::SoundBuffer buffer = soundTable[0].buffer;
    ASSERT_EQ(playSound(0, kPlayLooping), 1);

    EXPECT_EQ(shutdownSound(), 1);
    EXPECT_EQ(soundTable[0].buffer, platform::kNoBuffer);
    // Asked through the saved handle: a sound that was looping no longer reports playing.
    EXPECT_EQ(platform::soundBufferStatus(buffer), 0u);
    // With the device closed the platform itself gives out no buffer, so the load below fails too.
    EXPECT_EQ(platform::createSoundBuffer({}, ""), platform::kNoBuffer);
    EXPECT_EQ(loadSound(path.c_str()), kNoSound);
    EXPECT_EQ(shutdownSound(), 1);  // twice is harmless
}

// The game's sounds as make-assets writes them; the tool sits next to this test binary.
class GeneratedSoundsTest : public SoundDeviceTest {
   protected:
    static fs::path makeAssets() {
        // /proc/self/exe links to the running binary, so the tool is found whatever the working
        // directory is. This ties the test to Linux.
        return fs::read_symlink("/proc/self/exe").parent_path() / "make-assets";
    }

    void writeAssets(const fs::path& into) {
        // An ASSERT in a helper ends the helper, not the test that called it.
        ASSERT_TRUE(fs::exists(makeAssets())) << makeAssets();
        const std::string command = makeAssets().string() + " " + into.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    static std::string readAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Stream buffer iterators copy the bytes as they are, without skipping whitespace. A file
        // that cannot be opened gives an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The file's 8-bit samples, after checking it is the plain form the game expects.
    static std::vector<std::uint8_t> plainSamples(const fs::path& path) {
        const std::string bytes = readAll(path);
        EXPECT_GE(bytes.size(), 44u);
        // ASSERT cannot be used in a function that returns a value, so the size is checked a
        // second time here. Without the return, substr would throw on a file shorter than its
        // offsets.
        if (bytes.size() < 44) return {};
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 4), "WAVE");
        EXPECT_EQ(bytes.substr(12, 8), "fmt " + le32(16));
        EXPECT_EQ(bytes.substr(20, 16), format(1)) << "PCM, mono, 11025 Hz, 8 bits";
        EXPECT_EQ(bytes.substr(36, 4), "data");
        RiffFile riff{};
        RiffChunk form{}, data{};
        std::vector<std::uint8_t> samples;
        // The order matters: the form is searched for in the opened file and the data chunk inside
        // that form, and && stops at the first step that fails.
        if (openRiff(path.c_str(), riff) && descendIntoForm(riff, fourCc("WAVE"), form) &&
            descendIntoChunk(riff, form, fourCc("data"), data)) {
            // The declared size must be fully present in the file, so the read below can fill the
            // whole vector.
            EXPECT_EQ(chunkBytesInFile(riff, data), data.size);
            samples.resize(data.size);
            EXPECT_EQ(readRiff(riff, samples.data(), data.size), data.size);
        }
        // Reached on failure too, even if the file was not opened.
        closeRiff(riff);
        return samples;
    }
};

TEST_F(GeneratedSoundsTest, AllNineLoadsSucceedWithTheirSettings) {
    writeAssets(folder.path);
    for (const SoundLoad& load : kSoundLoads) {
        const std::int32_t slot = loadSound((folder.path / load.fileName).c_str());
        // Slots are handed out from 0 in loading order, so the entries of kSoundLoads must stand
        // in the order of their ids. An entry inserted out of order fails here.
        ASSERT_EQ(slot, load.id) << load.fileName;
        EXPECT_EQ(setSoundFrequency(slot, load.frequency), 1);
        EXPECT_EQ(setSoundVolume(slot, load.volume), 1);
        EXPECT_EQ(setSoundPan(slot, load.pan), 1);
    }
}

TEST_F(GeneratedSoundsTest, SoundsHaveTheirLengthsAndLoudness) {
    struct Expected {
        const char* fileName;
        double shortest, longest;  // seconds at 11025 Hz
    };
    const Expected kExpected[] = {
        {"turn2.WAV", 0.1, 0.25}, {"boom2.WAV", 1.0, 1.5}, {"bounce11.WAV", 0.3, 0.5},
        {"cyc4.WAV", 0.9, 1.1},   {"inv1.WAV", 2.0, 3.0},
    };
    writeAssets(folder.path);
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.fileName);
        const std::vector<std::uint8_t> samples = plainSamples(folder.path / e.fileName);
        // One byte is one sample, as plainSamples has checked the 8-bit mono format. The 0.1 to
        // 0.25 seconds of turn2.WAV are thus 1103 to 2756 samples.
        const double seconds = samples.size() / 11025.0;
        EXPECT_GE(seconds, e.shortest);
        EXPECT_LE(seconds, e.longest);
        int peak = 0;
        // Unsigned 8-bit samples rest at 128, so loudness is the distance from there: a sample of
        // 40 counts as 88. The limit of 64 is half of the full swing.
        for (std::uint8_t s : samples) peak = std::max(peak, std::abs(s - 128));
        EXPECT_GE(peak, 64) << "loud enough to hear";
    }
}

TEST_F(GeneratedSoundsTest, EngineLoopsWithoutAClick) {
    writeAssets(folder.path);
    const std::vector<std::uint8_t> engine = plainSamples(folder.path / "cyc4.WAV");
    ASSERT_GT(engine.size(), 2u);
    // Played as a loop, the wave bends across the seam no more sharply than anywhere inside:
    // the largest second difference of the samples, taken around the loop.
    const std::size_t n = engine.size();
    // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0. Neighbours
    // 100, 110, 105 give |100 - 220 + 105| = 15.
    auto bend = [&](std::size_t i) {
        return std::abs(engine[(i + n - 1) % n] - 2 * engine[i] + engine[(i + 1) % n]);
    };
    int largestInside = 0;
    // Written as i + 1 < n to leave out the last sample, which like the first has a neighbour
    // across the seam.
    for (std::size_t i = 1; i + 1 < n; ++i) largestInside = std::max(largestInside, bend(i));
    // A flat wave would pass the two checks below with 0 <= 0, so it is ruled out here.
    EXPECT_GT(largestInside, 0);
    EXPECT_LE(bend(0), largestInside);
    EXPECT_LE(bend(n - 1), largestInside);
}

TEST_F(GeneratedSoundsTest, OutputIsTheSameEveryRun) {
    // A second folder keeps the two runs apart, so the files can be compared byte for byte.
    TempFolder again;
    writeAssets(folder.path);
    writeAssets(again.path);
    for (const SoundLoad& load : kSoundLoads) {
        EXPECT_EQ(readAll(folder.path / load.fileName), readAll(again.path / load.fileName))
            << load.fileName;
    }
}

}  // namespace
