// The mixer's static sound buffers: 8-bit unsigned mono samples, played once or looping, with
// volume, pan and frequency per buffer. The game reaches it only through devices/sound_slots.h
// and devices/sound_device.h.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// A buffer held by the mixer; kNoBuffer (0) names none.
using SoundBuffer = std::int32_t;
inline constexpr SoundBuffer kNoBuffer = 0;

// Status bits of a buffer, as soundBufferStatus reports them.
inline constexpr std::uint32_t kBufferPlaying = 1;
inline constexpr std::uint32_t kBufferLooping = 4;

// Opens the audio device and starts mixing. False when no device can be had.
bool openSoundDevice();

// Stops mixing, releases every buffer and closes the device. Safe to call when not open.
void closeSoundDevice();

// A new stopped buffer holding `samples`, taken over (not copied: a long recording is held
// once), at 11025 Hz, full volume, centred. `sourceName` names the file the samples came from
// (the scenario runner's model device times sounds by it). kNoBuffer when the device is not
// open or every buffer is taken.
SoundBuffer createSoundBuffer(std::vector<std::uint8_t>&& samples, const char* sourceName);

// Stops and frees the buffer; kNoBuffer and unknown buffers are ignored.
void releaseSoundBuffer(SoundBuffer buffer);

// Starts playing from the current position, looping until stopped when `looping`.
// False for an unknown buffer.
bool playSoundBuffer(SoundBuffer buffer, bool looping);

// Stops playing; the position stays where it is.
void stopSoundBuffer(SoundBuffer buffer);

// Moves the play position to `sample`. False for an unknown buffer or a position past its end.
bool setSoundBufferPosition(SoundBuffer buffer, std::uint32_t sample);

// kBufferPlaying (plus kBufferLooping while looping), or 0 when stopped or unknown.
std::uint32_t soundBufferStatus(SoundBuffer buffer);

// Volume in hundredths of a decibel, -10000 (silent) to 0 (full). False outside that range.
bool setSoundBufferVolume(SoundBuffer buffer, std::int32_t hundredthsOfDecibel);

// Pan in hundredths of a decibel, -10000 (left only) to 10000 (right only); the other side is
// attenuated by |pan| / 100 dB. False outside that range.
bool setSoundBufferPan(SoundBuffer buffer, std::int32_t pan);

// Playback rate in Hz, 100 to 100000, resampled to the device rate. False outside that range.
bool setSoundBufferFrequency(SoundBuffer buffer, std::int32_t hertz);

// The player's volume over every buffer at once, 0 (mute) to 1 (each buffer as it is set);
// kept across closing and opening the device.
void setMasterGain(float gain);

}  // namespace platform
