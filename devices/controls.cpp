// Reading a player's command from the input snapshots through the bindings table.
#include "devices/controls.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Turns the frame's input snapshots into a player's command by walking one table of bindings, and
// lets that table be rebound, replaced, reset or saved. readControls starts from an empty command
// and applies the player's rows in table order, so a later row can overwrite an earlier one.
// Rebinding changes only a row's device and code, and setBindings accepts only the shipped layout,
// so row i keeps the player and action of kDefaultBindings[i].
constexpr std::size_t kBindingCount = std::size(kDefaultBindings);

// The bindings in use. kDefaultBindings from program start; written by rebindControl,
// setBindings and restoreDefaultBindings, read by every readControls.
ControlBinding bindings[kBindingCount] = {};
bool bindingsSet = false;  // false: bindings[] has not been filled yet

void fillDefaults() {
    std::copy(std::begin(kDefaultBindings), std::end(kDefaultBindings), bindings);
    bindingsSet = true;
}

// Fills the table on first use. The pointer is to the static table itself, so writes through it
// take effect at once.
ControlBinding* bindingsInUse() {
    if (!bindingsSet) fillDefaults();
    return bindings;
}

bool isAxis(InputDevice device) {
    return device == InputDevice::MouseAxis || device == InputDevice::JoystickAxis ||
           device == InputDevice::PadAxis;
}

// Ignores player, action and scale, so one input bound for both players counts as a clash.
bool sameInput(const ControlBinding& a, const ControlBinding& b) {
    return a.device == b.device && a.code == b.code;
}

bool held(InputDevice device, std::uint8_t code) {
    switch (device) {
        case InputDevice::Key:
            return keyboardState[code] != 0;
        case InputDevice::MouseButton:
            // The sizeof is a button count because each button is one byte; an index past the end
            // reads as not held.
            return code < sizeof mouseState.buttons && mouseState.buttons[code] != 0;
        case InputDevice::JoystickButton:
            return code < sizeof joystickState.buttons && joystickState.buttons[code] != 0;
        case InputDevice::PadButton:
            return code < sizeof secondPadState.buttons && secondPadState.buttons[code] != 0;
        case InputDevice::MouseAxis:
        case InputDevice::JoystickAxis:
        case InputDevice::PadAxis:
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
    if (device == InputDevice::PadAxis) {
        return static_cast<float>(code == 0 ? secondPadState.x : secondPadState.y);
    }
    return 0.0f;
}

// A second-pad axis at rest gives way to the controls before it (the mouse).
bool axisAtRest(InputDevice device, std::uint8_t code) {
    if (device != InputDevice::PadAxis) return false;
    // Both bounds are strict: with a dead zone of 48, readings from -47 to 47 are at rest, while
    // 48 and -48 count as pushed.
    const std::int32_t reading = code == 0 ? secondPadState.x : secondPadState.y;
    return reading > -kPadDeadZone && reading < kPadDeadZone;
}

void apply(const ControlBinding& binding, PlayerCommand& command) {
    // Must come before the axis writes, or a resting pad would overwrite the mouse's look input.
    // With the default scale of -1, a mouse dx of 5 gives lookYaw -5; a pad x of 30 then leaves
    // it, while 100 replaces it with -100.
    if (axisAtRest(binding.device, binding.code)) return;
    if (binding.action == ControlAction::LookYawAxis) {
        command.lookYaw = binding.axisScale * axisReading(binding.device, binding.code);
        return;
    }
    if (binding.action == ControlAction::LookPitchAxis) {
        command.lookPitch = binding.axisScale * axisReading(binding.device, binding.code);
        return;
    }
    // A control that is not held clears nothing, so two bindings of one action work as an "or".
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
        // Both axis actions have returned above; they are listed to keep the switch complete.
        case ControlAction::LookYawAxis:
        case ControlAction::LookPitchAxis:
            break;
    }
}

}  // namespace

PlayerCommand readControls(int player) {
    PlayerCommand command = {};
    for (const ControlBinding& binding : currentBindings()) {
        if (binding.player == player) apply(binding, command);
    }
    return command;
}

// A view of the live table, not a copy: later rebindings show through it.
std::span<const ControlBinding> currentBindings() {
    return {bindingsInUse(), kBindingCount};
}

void restoreDefaultBindings() {
    fillDefaults();
}

bool bindingIsRebindable(const ControlBinding& binding) {
    return !isAxis(binding.device);
}

// Every row is checked before anything is copied, so a refusal leaves the table untouched.
// Duplicates are sought only within `chosen`, so two buttons can be swapped in one call, which
// rebindControl would refuse as a clash.
bool setBindings(std::span<const ControlBinding> chosen) {
    if (chosen.size() != kBindingCount) return false;
    for (std::size_t i = 0; i < kBindingCount; ++i) {
        const ControlBinding& wanted = chosen[i];
        const ControlBinding& shipped = kDefaultBindings[i];
        if (wanted.player != shipped.player || wanted.action != shipped.action) return false;
        if (isAxis(wanted.device) != isAxis(shipped.device)) return false;
        if (isAxis(wanted.device) &&
            (wanted.device != shipped.device || wanted.code != shipped.code ||
             wanted.axisScale != shipped.axisScale)) {
            return false;
        }
        // Looking at earlier rows is enough: each pair is compared once, when its later row is
        // reached.
        for (std::size_t j = 0; j < i; ++j) {
            if (sameInput(chosen[j], wanted)) return false;
        }
    }
    // Going through bindingsInUse also marks the table as filled; otherwise the next use would put
    // the defaults over these bindings.
    std::copy(chosen.begin(), chosen.end(), bindingsInUse());
    return true;
}

// Picks the row to change first, then looks for a clash, and writes last. In the default table,
// moving player 1's TurnLeft to key W targets row 11 (comma) but returns 18, the LookUp row
// holding W.
std::int32_t rebindControl(int player, ControlAction action, InputDevice device,
                           std::uint8_t code) {
    if (isAxis(device)) return kNotRebindable;
    ControlBinding* table = bindingsInUse();
    ControlBinding* target = nullptr;
    for (std::size_t i = 0; i < kBindingCount; ++i) {
        ControlBinding& binding = table[i];
        if (binding.player != player || binding.action != action || isAxis(binding.device)) {
            continue;
        }
        // The first key or button row is a fallback that a row on the same device replaces.
        if (binding.device == device || target == nullptr) target = &binding;
        if (binding.device == device) break;
    }
    if (target == nullptr) return kNotRebindable;
    const ControlBinding wanted{player, action, device, code, 0.0f};
    for (std::size_t i = 0; i < kBindingCount; ++i) {
        const ControlBinding& binding = table[i];
        // Skipping the target lets a control be bound again to the input it already has.
        if (&binding == target || !sameInput(binding, wanted)) continue;
        // The same action's other binding already on this input: nothing to refuse.
        if (binding.player == player && binding.action == action) return kRebound;
        return static_cast<std::int32_t>(i);
    }
    target->device = device;
    target->code = code;
    return kRebound;
}

// Carries the flag with the table, so a copy taken before the first use restores as not yet
// filled.
struct ControlsPart {
    std::array<ControlBinding, kBindingCount> bindings;
    bool bindingsSet;
};

std::shared_ptr<const ControlsPart> saveControlsPart() {
    auto part = std::make_shared<ControlsPart>();
    // Reads the array directly, so saving does not itself fill the table.
    std::copy(std::begin(bindings), std::end(bindings), part->bindings.begin());
    part->bindingsSet = bindingsSet;
    return part;
}

void restoreControlsPart(const ControlsPart& part) {
    std::copy(part.bindings.begin(), part.bindings.end(), std::begin(bindings));
    bindingsSet = part.bindingsSet;
}
