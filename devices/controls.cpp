// Reading a player's command from the input snapshots through the bindings table.
#include "devices/controls.h"

namespace {

bool held(InputDevice device, std::uint8_t code) {
    switch (device) {
        case InputDevice::Key:
            return keyboardState[code] != 0;
        case InputDevice::MouseButton:
            return code < sizeof mouseState.buttons && mouseState.buttons[code] != 0;
        case InputDevice::JoystickButton:
            return code < sizeof joystickState.buttons && joystickState.buttons[code] != 0;
        case InputDevice::MouseAxis:
        case InputDevice::JoystickAxis:
            return false;
    }
    return false;
}

// Converted to float before scaling: negating the int32 reading would overflow for its most
// negative value.
float axisReading(InputDevice device, std::uint8_t code) {
    if (device == InputDevice::MouseAxis) {
        return static_cast<float>(code == 0 ? mouseState.dx : mouseState.dy);
    }
    if (device == InputDevice::JoystickAxis) {
        return static_cast<float>(code == 0 ? joystickState.x : joystickState.y);
    }
    return 0.0f;
}

void apply(const ControlBinding& binding, PlayerCommand& command) {
    if (binding.action == ControlAction::LookYawAxis) {
        command.lookYaw = binding.axisScale * axisReading(binding.device, binding.code);
        return;
    }
    if (binding.action == ControlAction::LookPitchAxis) {
        command.lookPitch = binding.axisScale * axisReading(binding.device, binding.code);
        return;
    }
    if (!held(binding.device, binding.code)) return;
    switch (binding.action) {
        case ControlAction::TurnLeft:
            command.turnLeft = true;
            break;
        case ControlAction::TurnRight:
            command.turnRight = true;
            break;
        case ControlAction::LookLeft:
            command.lookYaw = kKeyLookRate;
            break;
        case ControlAction::LookRight:
            command.lookYaw = -kKeyLookRate;
            break;
        case ControlAction::LookUp:
            command.lookPitch = -kKeyLookRate;
            break;
        case ControlAction::LookDown:
            command.lookPitch = kKeyLookRate;
            break;
        case ControlAction::Zoom:
            command.zoom = true;
            break;
        case ControlAction::LookYawAxis:
        case ControlAction::LookPitchAxis:
            break;
    }
}

}  // namespace

PlayerCommand readControls(int player) {
    PlayerCommand command = {};
    for (const ControlBinding& binding : kDefaultBindings) {
        if (binding.player == player) apply(binding, command);
    }
    return command;
}
