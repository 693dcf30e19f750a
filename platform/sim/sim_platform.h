// Controls of the scripted platform that arena-sim and the tests run the game on: a counter
// that moves only when told, a model sound device, scripted input, a model cursor and window.
#pragma once
#include <cstdint>
#include <string>

namespace sim {

// The fake performance counter.
void setCounter(std::int64_t ticks, std::int64_t ticksPerSecond);
void advanceCounter(std::int64_t ticks);

// The model sound device. `available` false makes openSoundDevice fail. A sound made from a
// file plays once for `seconds` of counter time (set per file name; unnamed files play for
// their sample count at 11025 Hz). Sounds advance only by advanceSounds, in whole ticks.
void resetSoundDevice(bool available);
void setSoundSeconds(const std::string& fileName, double seconds);
void advanceSounds(std::int64_t ticks);

}  // namespace sim
