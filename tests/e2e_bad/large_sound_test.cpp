// A long recording on the real sound device (SDL's dummy audio driver): its samples are read
// straight into the buffer the mixer plays, never copied, so a 16 MB file costs 16 MB.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "allocation_watch.h"
#include "devices/sound_device.h"
#include "devices/sound_slots.h"

namespace {

std::string le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// A RIFF WAVE file of `count` 8-bit mono samples at 11025 Hz.
std::string waveFile(std::uint32_t count) {
    const std::string format = std::string("\x01\x00\x01\x00", 4) + le32(11025) + le32(11025) +
                               std::string("\x01\x00\x08\x00", 4);
    const std::string body = "WAVEfmt " + le32(16) + format + "data" + le32(count);
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size() + count)) + body +
           std::string(count, '\x80');
}

TEST(LargeSound, IsReadIntoItsBufferOnce) {
    constexpr std::uint32_t kSamples = 16u << 20;
    std::string pattern = (std::filesystem::temp_directory_path() / "large-sound-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    const std::string path = (folder / "long.WAV").string();
    std::ofstream(path, std::ios::binary) << waveFile(kSamples);

    ASSERT_EQ(initSound(), 1) << "no audio device (SDL_AUDIODRIVER=dummy)";
    resetAllocationWatch();
    const std::int32_t slot = loadSound(path.c_str());
    const std::size_t asked = bytesAllocated();
    ASSERT_NE(slot, kNoSound);
    EXPECT_GE(asked, kSamples);
    EXPECT_LT(asked, kSamples + kSamples / 4) << "the samples were copied";
    EXPECT_EQ(playSound(slot, kPlayOnce), 1);
    shutdownSound();
    std::filesystem::remove_all(folder);
}

}  // namespace
