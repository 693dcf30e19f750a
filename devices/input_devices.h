// The keyboard, the mouse and the first joystick, set up once and polled once per frame into
// the snapshots of devices/input_snapshots.h. A device that is missing or fails to set up is
// absent: its snapshot reads idle and the game plays on.
#pragma once
#include <cstdint>
#include <memory>

// Each returns 1 on success, 0 on failure.
std::int32_t createInput();
std::int32_t setupKeyboard();
std::int32_t setupMouse();
// The first joystick found, its x and y axes reporting xMin..xMax and yMin..yMax.
std::int32_t setupJoystick(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin,
                           std::int32_t yMax);

// Refresh one snapshot. 1 when the device was read.
std::int32_t pollKeyboard();
std::int32_t pollMouse();
std::int32_t pollJoystick();

// The player (0 or 1) pad `pad` drives; -1 for no such pad.
int padPlayer(std::int32_t pad);

// Shakes the pad of `player` (0 or 1), where it has one that can.
void rumblePlayerPad(int player);

void releaseKeyboard();
void releaseMouse();
void releaseJoystick();
void releaseInput();

// Which input devices are open and ready, for a whole-program snapshot of a watched run.
struct InputDevicesPart;

// A copy of it as it stands now.
std::shared_ptr<const InputDevicesPart> saveInputDevicesPart();

// Makes `part` the state again.
void restoreInputDevicesPart(const InputDevicesPart& part);
