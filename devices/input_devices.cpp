// The input devices: set up once at start-up, each poll copies one device into its snapshot.
// A device that is absent reads idle; one that stops answering keeps its last snapshot.
#include "devices/input_devices.h"

#include <cstring>

#include "devices/input_snapshots.h"
#include "platform/input_source.h"

namespace {

// Which devices are set up. All false at program start; set by the setups, cleared by the
// releases.
struct InputDevices {
    bool directInput;     // the input subsystem is started
    bool keyboardDevice;  // the keyboard is open
    bool mouseDevice;     // the mouse is open
    bool joystickDevice;  // the first joystick is open
    bool joystickReady;   // the joystick is open with its axis ranges set, so it may be read
};

InputDevices inputDevices{};

}  // namespace

std::int32_t createInput() {
    inputDevices.directInput = platform::openInput();
    return inputDevices.directInput ? 1 : 0;
}

// Without the input subsystem a device cannot be set up and stays absent.
std::int32_t setupKeyboard() {
    if (!inputDevices.directInput) return 0;
    inputDevices.keyboardDevice = platform::openKeyboard();
    return inputDevices.keyboardDevice ? 1 : 0;
}

std::int32_t setupMouse() {
    if (!inputDevices.directInput) return 0;
    inputDevices.mouseDevice = platform::openMouse();
    return inputDevices.mouseDevice ? 1 : 0;
}

std::int32_t setupJoystick(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin,
                           std::int32_t yMax) {
    if (!inputDevices.directInput) return 0;
    inputDevices.joystickDevice = platform::openJoystick(xMin, xMax, yMin, yMax);
    inputDevices.joystickReady = inputDevices.joystickDevice;
    return inputDevices.joystickReady ? 1 : 0;
}

std::int32_t pollKeyboard() {
    if (!inputDevices.keyboardDevice) {
        std::memset(&keyboardState, 0, sizeof keyboardState);
        return 0;
    }
    std::uint8_t keys[256];
    if (!platform::readKeyboard(keys)) return 0;
    std::memcpy(keyboardState.keys, keys, sizeof keys);
    return 1;
}

std::int32_t pollMouse() {
    if (!inputDevices.mouseDevice) {
        std::memset(&mouseState, 0, sizeof mouseState);
        return 0;
    }
    platform::MouseReading reading{};
    if (!platform::readMouse(reading)) return 0;
    mouseState.dx = reading.dx;
    mouseState.dy = reading.dy;
    mouseState.dz = reading.dz;
    std::memcpy(mouseState.buttons, reading.buttons, sizeof mouseState.buttons);
    return 1;
}

// Unlike keyboard and mouse, a joystick that is not ready leaves its snapshot as it is: it
// is all zero from program start when no joystick was ever set up.
std::int32_t pollJoystick() {
    if (!inputDevices.joystickReady) return 0;
    platform::JoystickReading reading{};
    if (!platform::readJoystick(reading)) return 0;
    joystickState.x = reading.x;
    joystickState.y = reading.y;
    joystickState.z = reading.z;
    joystickState.rx = reading.rx;
    joystickState.ry = reading.ry;
    joystickState.rz = reading.rz;
    std::memcpy(joystickState.sliders, reading.sliders, sizeof joystickState.sliders);
    std::memcpy(joystickState.pov, reading.pov, sizeof joystickState.pov);
    std::memcpy(joystickState.buttons, reading.buttons, sizeof joystickState.buttons);
    return 1;
}

void releaseKeyboard() {
    if (inputDevices.keyboardDevice) platform::closeKeyboard();
    inputDevices.keyboardDevice = false;
}

void releaseMouse() {
    if (inputDevices.mouseDevice) platform::closeMouse();
    inputDevices.mouseDevice = false;
}

void releaseJoystick() {
    if (inputDevices.joystickDevice) platform::closeJoystick();
    inputDevices.joystickDevice = false;
    inputDevices.joystickReady = false;
}

// Gives back any device still set up as well, so none is left open on a closed subsystem.
void releaseInput() {
    releaseKeyboard();
    releaseMouse();
    releaseJoystick();
    if (inputDevices.directInput) platform::closeInput();
    inputDevices.directInput = false;
}
