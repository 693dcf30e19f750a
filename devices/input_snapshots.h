// What the game sees of its input devices: one snapshot each of the keyboard, the mouse and the
// joystick, refreshed once per frame, in the byte layouts the controls are defined over.
#pragma once
#include <cstddef>
#include <cstdint>

// 256 bytes indexed by DirectInput key code (the PC scan code); 0x80 = down at the last poll.
struct KeyboardState {
    std::uint8_t keys[256];
    std::uint8_t operator[](std::size_t code) const { return keys[code]; }
    std::uint8_t& operator[](std::size_t code) { return keys[code]; }
};

// Motion since the previous poll in the device's own units, and buttons 1..4 (0x80 = down).
struct MouseState {
    std::int32_t dx;
    std::int32_t dy;
    std::int32_t dz;
    std::uint8_t buttons[4];
};

// Stick and buttons of the first joystick; x and y run -256..256 with 0 at the centre, y
// negative away from the player.
struct JoystickState {
    std::int32_t x;
    std::int32_t y;
    std::int32_t z;
    std::int32_t rx;
    std::int32_t ry;
    std::int32_t rz;
    std::int32_t sliders[2];
    std::uint32_t pov[4];
    std::uint8_t buttons[32];
};

static_assert(sizeof(KeyboardState) == 256);
static_assert(sizeof(MouseState) == 16);
static_assert(offsetof(MouseState, dx) == 0 && offsetof(MouseState, dy) == 4);
static_assert(offsetof(MouseState, buttons) == 12);
static_assert(sizeof(JoystickState) == 80);
static_assert(offsetof(JoystickState, x) == 0 && offsetof(JoystickState, y) == 4);
static_assert(offsetof(JoystickState, pov) == 32 && offsetof(JoystickState, buttons) == 48);

// DirectInput key codes of the keys the game reads.
inline constexpr std::uint8_t kKeyW = 0x11;
inline constexpr std::uint8_t kKeyA = 0x1E;
inline constexpr std::uint8_t kKeyS = 0x1F;
inline constexpr std::uint8_t kKeyD = 0x20;
inline constexpr std::uint8_t kKeyComma = 0x33;
inline constexpr std::uint8_t kKeyPeriod = 0x34;
inline constexpr std::uint8_t kKeySpace = 0x39;
inline constexpr std::uint8_t kKeyPadPlus = 0x4E;

// The snapshots. All zero at program start (no control down); written only by the polls of
// devices/input_devices.cpp, read by the player updates of the same frame.
extern KeyboardState keyboardState;
extern MouseState mouseState;
extern JoystickState joystickState;

// The second pad, in the first joystick's layout, for player 1. All zero at program start and
// while no second pad was ever read; written only by pollJoystick.
extern JoystickState secondPadState;
