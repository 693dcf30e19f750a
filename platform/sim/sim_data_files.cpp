// Data files on the scripted platform. The five WAV files come from memory, so a scenario runs
// the real WAV loader in any folder; images are read from the current folder. A scenario can
// make a chosen open of a file fail, as if the file were missing at that moment.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/memory_file.h"
#include "platform/regular_file.h"
#include "platform/sim/sim_platform.h"

namespace {

// The sound files the game loads.
const char* const kSoundFileNames[] = {"turn2.WAV", "boom2.WAV", "bounce11.WAV", "cyc4.WAV",
                                       "inv1.WAV"};

// Samples in each in-memory sound: silence, 8-bit unsigned mono at 11025 Hz. How long a sound
// plays is the model sound device's business (sim::setSoundSeconds), not its length.
constexpr std::uint32_t kSampleCount = 64;
constexpr std::uint32_t kSampleRate = 11025;
constexpr std::uint8_t kSilence = 0x80;

void putText(std::vector<std::uint8_t>& out, const char* fourCharacters) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(fourCharacters[i]));
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A RIFF WAVE file: an 18-byte "fmt " chunk (PCM, mono, 8 bits) and a "data" chunk.
std::vector<std::uint8_t> makeWave() {
    constexpr std::uint32_t kFormatSize = 18;
    std::vector<std::uint8_t> file;
    putText(file, "RIFF");
    putLittleEndian(file, 4 + (8 + kFormatSize) + (8 + kSampleCount), 4);
    putText(file, "WAVE");
    putText(file, "fmt ");
    putLittleEndian(file, kFormatSize, 4);
    putLittleEndian(file, 1, 2);            // PCM
    putLittleEndian(file, 1, 2);            // channels
    putLittleEndian(file, kSampleRate, 4);  // samples per second
    putLittleEndian(file, kSampleRate, 4);  // bytes per second
    putLittleEndian(file, 1, 2);            // block align
    putLittleEndian(file, 8, 2);            // bits per sample
    putLittleEndian(file, 0, 2);            // no extra format bytes
    putText(file, "data");
    putLittleEndian(file, kSampleCount, 4);
    file.insert(file.end(), kSampleCount, kSilence);
    return file;
}

// The bytes every in-memory sound file reads as.
std::vector<std::uint8_t>& waveBytes() {
    static std::vector<std::uint8_t> bytes = makeWave();
    return bytes;
}

bool isSoundFile(const char* name) {
    for (const char* soundName : kSoundFileNames) {
        if (std::strcmp(name, soundName) == 0) return true;
    }
    return false;
}

// Whether the five WAV files are read from the current folder like the images (a video export,
// which mixes the game's real sounds). Set by serveSoundFilesFromFolder, kept across resets.
bool soundFilesFromFolder = false;

std::map<std::string, std::int32_t> opensSoFar;
std::map<std::string, std::vector<std::int32_t>> failingOpens;

bool openShouldFail(const std::string& name) {
    const std::int32_t occurrence = ++opensSoFar[name];
    const auto failing = failingOpens.find(name);
    if (failing == failingOpens.end()) return false;
    for (std::int32_t n : failing->second) {
        if (n == occurrence) return true;
    }
    return false;
}

}  // namespace

namespace sim {
void resetDataFiles() {
    opensSoFar.clear();
    failingOpens.clear();
}
void failDataFileOpen(const std::string& name, std::int32_t occurrence) {
    failingOpens[name].push_back(occurrence);
}
void serveSoundFilesFromFolder(bool on) {
    soundFilesFromFolder = on;
}
}  // namespace sim

namespace platform {

std::FILE* openDataFile(const char* name) {
    if (openShouldFail(name)) return nullptr;
    if (isSoundFile(name) && !soundFilesFromFolder) {
        std::vector<std::uint8_t>& bytes = waveBytes();
        return openMemoryFile(bytes);
    }
    return openRegularFile(name);
}

}  // namespace platform
