// A long recording on the real sound device (SDL's dummy audio driver): its samples are read
// straight into the buffer the mixer plays, never copied, so a 16 MB file costs 16 MB.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "devices/sound_device.h"
#include "devices/sound_slots.h"

namespace {

// Bytes asked of operator new since the last reset. The replacement below serves the whole
// test program; it only counts, the memory comes from malloc.
std::atomic<std::size_t> requested{0};

}  // namespace

void* operator new(std::size_t size) {
    requested += size;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// GCC sees the malloc inside the replaced operator new and warns about the free here; the pair
// is matched (this operator delete frees what that operator new allocated).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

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
    requested = 0;
    const std::int32_t slot = loadSound(path.c_str());
    const std::size_t asked = requested;
    ASSERT_NE(slot, kNoSound);
    EXPECT_GE(asked, kSamples);
    EXPECT_LT(asked, kSamples + kSamples / 4) << "the samples were copied";
    EXPECT_EQ(playSound(slot, kPlayOnce), 1);
    shutdownSound();
    std::filesystem::remove_all(folder);
}

}  // namespace
