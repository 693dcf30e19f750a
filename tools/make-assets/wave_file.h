// Writing a sound as a WAV file of the form the game reads: RIFF WAVE, PCM, 8-bit unsigned
// mono at 11025 Hz, with a 16-byte format chunk.
#pragma once
#include <string>
#include <vector>

// Samples per second of every generated sound.
inline constexpr int kWaveRate = 11025;

// Writes `signal` (-1..1, clipped beyond) to `path` as 8-bit samples. False, with a line on
// stderr, when the file cannot be written.
bool writeWaveFile(const std::string& path, const std::vector<float>& signal);
