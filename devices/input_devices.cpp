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

// The player each pad drives: the first pad player 2, as the joystick always has, the second
// player 1.
constexpr int kPadPlayers[platform::kPadCount] = {1, 0};

// Rumble of a crash, milliseconds.
constexpr std::int32_t kCrashRumbleMilliseconds = 400;

void copyReading(const platform::JoystickReading& reading, JoystickState& state) {
    state.x = reading.x;
    state.y = reading.y;
    state.z = reading.z;
    state.rx = reading.rx;
    state.ry = reading.ry;
    state.rz = reading.rz;
    std::memcpy(state.sliders, reading.sliders, sizeof state.sliders);
    std::memcpy(state.pov, reading.pov, sizeof state.pov);
    std::memcpy(state.buttons, reading.buttons, sizeof state.buttons);
}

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

// Unlike keyboard and mouse, a joystick that cannot be read leaves its snapshot as it is: it
// is all zero from program start when no joystick was ever read. Pads plugged in after the
// set-up are read as soon as the platform has them; the second pad fills secondPadState.
std::int32_t pollJoystick() {
    if (!inputDevices.directInput) return 0;
    platform::JoystickReading reading{};
    const bool read = platform::readJoystick(reading);
    if (read) copyReading(reading, joystickState);
    platform::JoystickReading second{};
    if (platform::readPad(1, second)) copyReading(second, secondPadState);
    return read ? 1 : 0;
}

int padPlayer(std::int32_t pad) {
    return pad >= 0 && pad < platform::kPadCount ? kPadPlayers[pad] : -1;
}

void rumblePlayerPad(int player) {
    for (std::int32_t pad = 0; pad < platform::kPadCount; ++pad) {
        if (kPadPlayers[pad] == player) platform::rumblePad(pad, kCrashRumbleMilliseconds);
    }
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

struct InputDevicesPart {
    InputDevices devices;
};

std::shared_ptr<const InputDevicesPart> saveInputDevicesPart() {
    return std::make_shared<const InputDevicesPart>(InputDevicesPart{inputDevices});
}

void restoreInputDevicesPart(const InputDevicesPart& part) {
    inputDevices = part.devices;
}
