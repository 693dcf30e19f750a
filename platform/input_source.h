// Raw input from the keyboard, the mouse and up to two pads (gamepads or joysticks), read once
// per frame by devices/input_devices.cpp into the game's snapshots.
#pragma once
#include <cstdint>
#include <string>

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
// Pads read at once: pad 0 (the first found) and pad 1.
inline constexpr std::int32_t kPadCount = 2;

// Starts reading pads, their x and y axes reporting xMin..xMax and yMin..yMax, and opens those
// plugged in. True when pad 0 is there now; where the platform can, pads plugged in later are
// taken as they come, into the first free pad number.
bool openJoystick(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax);
void closeJoystick();

// Adds the gamepad mappings of a mapping file (one controller a line) in place of those of the
// file read before; a missing file adds none. Pads plugged in later get theirs as they come.
// The number of pads it maps, or -1, with `why` saying why, when the file is not a regular file,
// is larger than the platform reads (4 MiB on SDL) or cannot be read.
std::int32_t addPadMappings(const char* path, std::string& why);

// Shakes pad `pad` for `milliseconds` where it can; nothing where it cannot.
void rumblePad(std::int32_t pad, std::int32_t milliseconds);

// Fills `keys`, indexed by PC scan code (the DirectInput key codes): 0x80 for a key down now.
// The name of the key with key code `code` as the keyboard shows it ("X", "Keypad +"); empty
// for a code of no key.
const char* keyName(std::uint8_t code);

// False when the keyboard is not open (nothing written).
bool readKeyboard(std::uint8_t (&keys)[256]);

// False when the mouse is not open (nothing written).
bool readMouse(MouseReading& reading);

// Pad 0's reading. False when no pad 0 is open or it stopped answering (nothing written). A
// gamepad reads as a joystick: stick or d-pad on x and y, A, B, X and the right shoulder on
// buttons 0 to 3, the d-pad on pov 0. The first read after the pad was pulled out gives an idle
// reading (centred, every button up) and posts a PadLost message.
bool readJoystick(JoystickReading& reading);

// The same for pad `pad`, 0 to kPadCount - 1.
bool readPad(std::int32_t pad, JoystickReading& reading);

}  // namespace platform
