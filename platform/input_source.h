// Raw input from the keyboard, the mouse and the first joystick, read once per frame by
// devices/input_devices.cpp into the game's snapshots.
#pragma once
#include <cstdint>

namespace platform {

// Mouse motion summed since the previous read, and the four buttons (0x80 down, 0 up).
struct MouseReading {
    std::int32_t dx, dy, dz;
    std::uint8_t buttons[4];
};

// The joystick's axes scaled to the ranges given at openJoystick, hats and buttons.
struct JoystickReading {
    std::int32_t x, y, z, rx, ry, rz;
    std::int32_t sliders[2];
    std::uint32_t pov[4];      // hundredths of a degree clockwise from north, 0xFFFFFFFF centred
    std::uint8_t buttons[32];  // 0x80 down, 0 up
};

// Starts the input subsystem. False when there is none.
bool openInput();
void closeInput();

// Each device: open once at start-up (false: absent), close at shutdown.
bool openKeyboard();
void closeKeyboard();
bool openMouse();
void closeMouse();
// Opens the first joystick found, its x and y axes reporting xMin..xMax and yMin..yMax.
bool openJoystick(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax);
void closeJoystick();

// Fills `keys`, indexed by PC scan code (the DirectInput key codes): 0x80 for a key down now.
// False when the keyboard is not open (nothing written).
bool readKeyboard(std::uint8_t (&keys)[256]);

// False when the mouse is not open (nothing written).
bool readMouse(MouseReading& reading);

// False when no joystick is open or it was lost (nothing written).
bool readJoystick(JoystickReading& reading);

}  // namespace platform
