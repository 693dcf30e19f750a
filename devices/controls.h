// Every control of both players in one table: which key, button or axis gives which part of a
// player's command, and the reading of a command from the frame's input snapshots.
#pragma once
#include <cstdint>

#include "devices/input_snapshots.h"
#include "game/player_command.h"

// What a control does. The look directions are keys or buttons that look at a fixed rate; the
// look axes take an analog reading (mouse motion, a stick).
enum class ControlAction : std::uint8_t {
    TurnLeft,
    TurnRight,
    LookLeft,
    LookRight,
    LookUp,
    LookDown,
    Zoom,
    LookYawAxis,
    LookPitchAxis,
};

// Where a control is read: a key (code: its key code), a mouse or joystick button (code: its
// index from 0), or an axis (code: 0 for x, 1 for y).
enum class InputDevice : std::uint8_t { Key, MouseButton, MouseAxis, JoystickButton, JoystickAxis };

struct ControlBinding {
    std::int32_t player;  // 0 or 1
    ControlAction action;
    InputDevice device;
    std::uint8_t code;
    float axisScale;  // for an axis: look-input units per unit of the reading
};

// The controls as the game ships them: player 1 on the mouse and keypad +, player 2 on the
// joystick or the keys , . W A S D and the space bar.
inline constexpr ControlBinding kDefaultBindings[] = {
    {0, ControlAction::TurnLeft, InputDevice::MouseButton, 0, 0.0f},
    {0, ControlAction::TurnRight, InputDevice::MouseButton, 1, 0.0f},
    {0, ControlAction::LookYawAxis, InputDevice::MouseAxis, 0, -1.0f},
    {0, ControlAction::LookPitchAxis, InputDevice::MouseAxis, 1, -1.0f},
    {0, ControlAction::Zoom, InputDevice::Key, kKeyPadPlus, 0.0f},
    {1, ControlAction::TurnLeft, InputDevice::JoystickButton, 0, 0.0f},
    {1, ControlAction::TurnLeft, InputDevice::Key, kKeyComma, 0.0f},
    {1, ControlAction::TurnRight, InputDevice::JoystickButton, 1, 0.0f},
    {1, ControlAction::TurnRight, InputDevice::Key, kKeyPeriod, 0.0f},
    // Deliberate: the stick's pitch is not negated, unlike the mouse's; player 2's camera is
    // stored half turned.
    {1, ControlAction::LookYawAxis, InputDevice::JoystickAxis, 0, -1.0f},
    {1, ControlAction::LookPitchAxis, InputDevice::JoystickAxis, 1, 1.0f},
    // A look key overrides the stick; of two opposite keys the later one here wins (D over A,
    // S over W).
    {1, ControlAction::LookLeft, InputDevice::Key, kKeyA, 0.0f},
    {1, ControlAction::LookRight, InputDevice::Key, kKeyD, 0.0f},
    {1, ControlAction::LookUp, InputDevice::Key, kKeyW, 0.0f},
    {1, ControlAction::LookDown, InputDevice::Key, kKeyS, 0.0f},
    {1, ControlAction::Zoom, InputDevice::Key, kKeySpace, 0.0f},
    {1, ControlAction::Zoom, InputDevice::JoystickButton, 3, 0.0f},
};

// Look input of a held look key or button, look-input units.
inline constexpr float kKeyLookRate = 200.0f;

// Player `player`'s command (0 or 1) from the snapshots of this frame's polls, through the
// default bindings. Bindings are applied in table order, so a later look control overrides an
// earlier one.
PlayerCommand readControls(int player);
