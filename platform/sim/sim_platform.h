// Controls of the scripted platform that arena-sim and the tests run the game on: a counter
// that moves only when told, a model sound device, scripted input, a model cursor and window.
#pragma once
#include <cstdint>
#include <string>

#include "platform/input_source.h"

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

// Scripted input. resetInput closes every device, makes every reading idle and sets what opens
// from now on: the input subsystem (`available`) and each device (`keyboard`, `mouse`,
// `joystick`; a device opens only while the subsystem is open). Before the first reset the
// subsystem, the keyboard and the mouse open and the joystick does not.
void resetInput(bool available, bool keyboard, bool mouse, bool joystick);
// What each read of an open device delivers from now on, every read alike, until changed.
void setKeyboard(const std::uint8_t (&keys)[256]);
void setMouse(const platform::MouseReading& reading);
void setJoystick(const platform::JoystickReading& reading);
// Makes the reads of open devices fail (a device lost during the run) or work again.
void setInputFailing(bool keyboard, bool mouse, bool joystick);

}  // namespace sim
