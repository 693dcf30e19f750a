// The sound device and WAV loading: opens the mixer's device, reads RIFF WAVE files into
// buffers of the sound table, and releases buffers and device at shutdown.
#include "devices/sound_device.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "devices/little_endian.h"
#include "devices/riff_reader.h"
#include "platform/sound_buffers.h"

namespace {

// The start of a "fmt " chunk: the wave format record as the file stores it.
struct WaveFormat {
    std::uint16_t formatTag;
    std::uint16_t channels;
    std::uint32_t samplesPerSecond;
    std::uint32_t averageBytesPerSecond;
    std::uint16_t blockAlign;
    std::uint16_t bitsPerSample;
    std::uint16_t extraSize;
};

// The format record is read whole, 18 bytes, also from a 16-byte format chunk: deliberate, the
// two bytes beyond it come from the next chunk and are never used.
constexpr std::uint32_t kWaveFormatBytes = 18;
constexpr std::uint16_t kPcmFormat = 1;

// True from program start until the first initSound; shutdownSound sets it again, so that the
// device can be opened anew after a shutdown. Only this file writes it.
bool firstSoundInit = true;

// The device opened and not yet shut down: loads need it. Set by initSound, cleared by
// shutdownSound.
bool soundDeviceOpen = false;

WaveFormat decodeWaveFormat(const std::uint8_t* bytes) {
    return WaveFormat{littleEndian16(bytes),      littleEndian16(bytes + 2),
                      littleEndian32(bytes + 4),  littleEndian32(bytes + 8),
                      littleEndian16(bytes + 12), littleEndian16(bytes + 14),
                      littleEndian16(bytes + 16)};
}

// The lowest slot no load has taken, or kNoSound.
std::int32_t lowestFreeSlot() {
    for (std::int32_t slot = 0; slot < kMaxSounds; ++slot) {
        if (soundTable[slot].inUse == 0) return slot;
    }
    return kNoSound;
}

// Reads the file's PCM samples: the bytes of its "data" chunk, whatever its format chunk says
// of channels and sample size (they are played as 8-bit mono), read straight into the storage
// the sound buffer takes over. False for a file that is not a RIFF WAVE file of PCM samples with
// a data chunk, or when memory cannot be had.
bool readWaveData(RiffFile& riff, std::vector<std::uint8_t>& samples) {
    RiffChunk form{}, chunk{};
    if (!descendIntoForm(riff, fourCc("WAVE"), form)) return false;
    if (!descendIntoChunk(riff, form, fourCc("fmt "), chunk)) return false;
    std::uint8_t formatBytes[kWaveFormatBytes];
    if (readRiff(riff, formatBytes, kWaveFormatBytes) != kWaveFormatBytes) return false;
    if (decodeWaveFormat(formatBytes).formatTag != kPcmFormat) return false;
    if (!ascendFromChunk(riff, chunk)) return false;
    if (!descendIntoChunk(riff, form, fourCc("data"), chunk)) return false;
    // A data chunk that claims more than the file holds plays the bytes that are there, so a
    // cut-off recording still sounds; one with none of its bytes in the file is refused.
    const std::uint32_t count = chunkBytesInFile(riff, chunk);
    if (count == 0 && chunk.size != 0) return false;
    try {
        samples.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return readRiff(riff, samples.data(), count) == count;
}

}  // namespace

std::int32_t initSound() {
    if (firstSoundInit) {
        std::memset(soundTable, 0, sizeof soundTable);
        firstSoundInit = false;
        soundDeviceOpen = platform::openSoundDevice();
        if (!soundDeviceOpen) return 0;
    }
    for (SoundSlot& slot : soundTable) {
        if (slot.buffer != platform::kNoBuffer) {
            platform::stopSoundBuffer(slot.buffer);
            platform::releaseSoundBuffer(slot.buffer);
        }
        slot = SoundSlot{platform::kNoBuffer, 0};
    }
    return 1;
}

namespace {

// The samples of the RIFF WAVE file `fileName`; false when it cannot be read as one.
bool readWaveFile(const char* fileName, std::vector<std::uint8_t>& samples) {
    RiffFile riff{};
    const bool read = openRiff(fileName, riff) && readWaveData(riff, samples);
    closeRiff(riff);
    return read;
}

}  // namespace

std::int32_t loadSound(const char* fileName) {
    // Without a device nothing could play the sound: refused before a slot is taken.
    if (!soundDeviceOpen) return kNoSound;
    const std::int32_t slot = lowestFreeSlot();
    if (slot == kNoSound) return kNoSound;

    std::vector<std::uint8_t> samples;
    if (!readWaveFile(fileName, samples)) return kNoSound;

    // From here on the slot stays taken, even if the buffer cannot be made.
    soundTable[slot].inUse = 1;
    soundTable[slot].buffer = platform::createSoundBuffer(std::move(samples), fileName);
    return soundTable[slot].buffer == platform::kNoBuffer ? kNoSound : slot;
}

std::uint32_t waveSampleCount(const char* fileName) {
    std::vector<std::uint8_t> samples;
    if (!readWaveFile(fileName, samples)) return 0;
    return static_cast<std::uint32_t>(samples.size());
}

std::int32_t releaseSound(std::int32_t slot) {
    stopSound(slot);
    if (slot >= 0 && slot < kMaxSounds && soundTable[slot].buffer != platform::kNoBuffer) {
        platform::releaseSoundBuffer(soundTable[slot].buffer);
        soundTable[slot].buffer = platform::kNoBuffer;
    }
    return 1;
}

std::int32_t releaseAllSounds() {
    for (std::int32_t slot = 0; slot < kMaxSounds; ++slot) releaseSound(slot);
    return 1;
}

std::int32_t shutdownSound() {
    stopAllSounds();
    for (SoundSlot& slot : soundTable) {
        if (slot.buffer != platform::kNoBuffer) platform::releaseSoundBuffer(slot.buffer);
        slot.buffer = platform::kNoBuffer;
    }
    if (soundDeviceOpen) platform::closeSoundDevice();
    soundDeviceOpen = false;
    firstSoundInit = true;
    return 1;
}
