// Scripted input devices: each open device delivers the reading the script set last, and
// fails when told to.
#include <cstring>

#include "platform/input_source.h"
#include "platform/sim/sim_platform.h"

namespace {

struct ScriptedDevice {
    bool present = true;  // opens when asked
    bool open = false;
    bool failing = false;  // reads fail while open
    bool readable() const { return open && !failing; }
};

bool inputAvailable = true;
bool inputOpen = false;
ScriptedDevice keyboard, mouse, joystick{.present = false};
std::uint8_t keyboardKeys[256] = {};
platform::MouseReading mouseReading{};
platform::JoystickReading joystickReading{};
std::int32_t rumbles[platform::kPadCount] = {};  // counted since the last resetInput

}  // namespace

namespace sim {

void resetInput(bool available, bool keyboardPresent, bool mousePresent, bool joystickPresent) {
    inputAvailable = available;
    inputOpen = false;
    keyboard = {.present = keyboardPresent};
    mouse = {.present = mousePresent};
    joystick = {.present = joystickPresent};
    std::memset(keyboardKeys, 0, sizeof keyboardKeys);
    mouseReading = {};
    joystickReading = {};
    for (std::int32_t& count : rumbles) count = 0;
}

std::int32_t padRumbles(std::int32_t pad) {
    return pad >= 0 && pad < platform::kPadCount ? rumbles[pad] : 0;
}

void setKeyboard(const std::uint8_t (&keys)[256]) {
    std::memcpy(keyboardKeys, keys, sizeof keyboardKeys);
}
void setMouse(const platform::MouseReading& reading) {
    mouseReading = reading;
}
void setJoystick(const platform::JoystickReading& reading) {
    joystickReading = reading;
}

void setInputFailing(bool keyboardFails, bool mouseFails, bool joystickFails) {
    keyboard.failing = keyboardFails;
    mouse.failing = mouseFails;
    joystick.failing = joystickFails;
}

}  // namespace sim

namespace platform {

bool openInput() {
    inputOpen = inputAvailable;
    return inputOpen;
}

void closeInput() {
    inputOpen = false;
    keyboard.open = mouse.open = joystick.open = false;
}

bool openKeyboard() {
    keyboard.open = inputOpen && keyboard.present;
    return keyboard.open;
}
void closeKeyboard() {
    keyboard.open = false;
}

bool openMouse() {
    mouse.open = inputOpen && mouse.present;
    return mouse.open;
}
void closeMouse() {
    mouse.open = false;
}

bool openJoystick(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    joystick.open = inputOpen && joystick.present;
    return joystick.open;
}
void closeJoystick() {
    joystick.open = false;
}

bool readKeyboard(std::uint8_t (&keys)[256]) {
    if (!keyboard.readable()) return false;
    std::memcpy(keys, keyboardKeys, sizeof keys);
    return true;
}

// The scripted keyboard has no key caps: keys are known by their codes alone.
const char* keyName(std::uint8_t) {
    return "";
}

bool readMouse(MouseReading& reading) {
    if (!mouse.readable()) return false;
    reading = mouseReading;
    return true;
}

bool readJoystick(JoystickReading& reading) {
    if (!joystick.readable()) return false;
    reading = joystickReading;
    return true;
}

// The scripted input has one pad, the joystick; it cannot be pulled out, only fail.
bool readPad(std::int32_t pad, JoystickReading& reading) {
    return pad == 0 && readJoystick(reading);
}

std::int32_t addPadMappings(const char*, std::string&) {
    return 0;
}

void rumblePad(std::int32_t pad, std::int32_t) {
    if (pad >= 0 && pad < kPadCount) rumbles[pad] += 1;
}

}  // namespace platform
