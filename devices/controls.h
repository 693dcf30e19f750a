// Every control of both players in one table: which key, button or axis gives which part of a
// player's command, and the reading of a command from the frame's input snapshots.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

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

// Where a control is read: a key (code: its key code), a mouse, joystick or second-pad button
// (code: its index from 0), or an axis (code: 0 for x, 1 for y). A second-pad axis counts only
// while pushed past kPadDeadZone, so a pad at rest leaves the mouse in charge.
enum class InputDevice : std::uint8_t {
    Key,
    MouseButton,
    MouseAxis,
    JoystickButton,
    JoystickAxis,
    PadButton,
    PadAxis,
};

struct ControlBinding {
    std::int32_t player;  // 0 or 1
    ControlAction action;
    InputDevice device;
    std::uint8_t code;
    float axisScale;  // for an axis: look-input units per unit of the reading
};

// The controls as the game ships them: player 1 on the mouse and keypad + (or a second pad),
// player 2 on the joystick or the keys , . W A S D and the space bar.
inline constexpr ControlBinding kDefaultBindings[] = {
    {0, ControlAction::TurnLeft, InputDevice::MouseButton, 0, 0.0f},
    {0, ControlAction::TurnRight, InputDevice::MouseButton, 1, 0.0f},
    {0, ControlAction::LookYawAxis, InputDevice::MouseAxis, 0, -1.0f},
    {0, ControlAction::LookPitchAxis, InputDevice::MouseAxis, 1, -1.0f},
    {0, ControlAction::Zoom, InputDevice::Key, kKeyPadPlus, 0.0f},
    {0, ControlAction::TurnLeft, InputDevice::PadButton, 0, 0.0f},
    {0, ControlAction::TurnRight, InputDevice::PadButton, 1, 0.0f},
    // The stick looks the way the mouse does: pushed up, the view goes up.
    {0, ControlAction::LookYawAxis, InputDevice::PadAxis, 0, -1.0f},
    {0, ControlAction::LookPitchAxis, InputDevice::PadAxis, 1, -1.0f},
    {0, ControlAction::Zoom, InputDevice::PadButton, 3, 0.0f},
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

// A second-pad axis reading (of -256..256) within this of the centre counts as at rest.
inline constexpr std::int32_t kPadDeadZone = 48;

// Player `player`'s command (0 or 1) from the snapshots of this frame's polls, through the
// bindings in use. Bindings are applied in table order, so a later look control overrides an
// earlier one.
PlayerCommand readControls(int player);

// The bindings in use, in table order: kDefaultBindings from program start, changed only by
// rebindControl, setBindings and restoreDefaultBindings.
std::span<const ControlBinding> currentBindings();

// Puts back kDefaultBindings.
void restoreDefaultBindings();

// Uses `bindings` from now on; false (nothing changed) unless they are a rebinding of the
// defaults: the same players and actions in the same order, no axis moved to a key or button
// or back, and no input used twice.
bool setBindings(std::span<const ControlBinding> bindings);

// What rebindControl returns besides the index of a binding in the way.
inline constexpr std::int32_t kRebound = -1;        // done
inline constexpr std::int32_t kNotRebindable = -2;  // the player has no key or button for it

// Binds player `player`'s `action` to key or button `device` `code`, in place of its binding
// on the same device, or else its first key or button binding. Returns kRebound, kNotRebindable
// or the index (in currentBindings) of a binding of another action or player that already uses
// that input; only kRebound changes anything.
std::int32_t rebindControl(int player, ControlAction action, InputDevice device, std::uint8_t code);

// Whether a binding can be moved to another key or button (the axes cannot).
bool bindingIsRebindable(const ControlBinding& binding);

// The controls' bindings, for a whole-program snapshot of a watched run.
struct ControlsPart;

// A copy of it as it stands now.
std::shared_ptr<const ControlsPart> saveControlsPart();

// Makes `part` the state again.
void restoreControlsPart(const ControlsPart& part);
