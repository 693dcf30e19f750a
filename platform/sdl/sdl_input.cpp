// The keyboard, the mouse and the pads on SDL, read in immediate mode. Keyboard and mouse come
// from the state SDL keeps for the window (updated by the event pump); the pads are updated,
// taken when plugged in and let go when pulled out at each read. A pad SDL has a gamepad
// mapping for is read through the mapping; any other as a raw joystick.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "platform/input_source.h"
#include "platform/messages.h"
#include "platform/replay_recorder.h"
#include "platform/sdl/scan_codes.h"
#include "platform/sdl/sdl_input_events.h"
#include "platform/sdl/sdl_pad_mappings.h"
#include "platform/sdl/sdl_pass_boundary.h"
#include "platform/sdl/sdl_text_entry.h"

namespace {

struct AxisRange {
    std::int32_t min, max;
};

constexpr std::uint8_t kDown = 0x80;
constexpr std::int32_t kSdlAxisMin = -32768;
constexpr double kSdlAxisSpan = 65535.0;  // SDL's axes run -32768..32767
// Wheel units per notch, the figure mouse drivers report on the PC.
constexpr float kWheelPerNotch = 120.0f;
constexpr std::uint32_t kPovCentred = 0xFFFFFFFF;
constexpr int kAxisCount = 8;  // x, y, z, rx, ry, rz and two sliders
constexpr int kPovCount = 4;
constexpr int kButtonCount = 32;

// pov of each SDL hat bit combination (up 1, right 2, down 4, left 8), in hundredths of a
// degree clockwise from north; impossible combinations read centred.
constexpr std::uint32_t kPovOfHat[16] = {
    kPovCentred, 0,           9000,        4500,         // none, up, right, up+right
    18000,       kPovCentred, 13500,       kPovCentred,  // down, up+down, right+down, -
    27000,       31500,       kPovCentred, kPovCentred,  // left, up+left, left+right, -
    22500,       kPovCentred, kPovCentred, kPovCentred,  // down+left, -, -, -
};

// Mouse buttons SDL knows of, in the reading's order: left, right, middle, fourth.
constexpr Uint8 kMouseButtons[4] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                    SDL_BUTTON_X1};

// Rumble strength of a crash, of SDL's 0..65535 for each motor.
constexpr Uint16 kRumbleStrength = 0xC000;

// A pad: its joystick, and its gamepad when SDL maps it. `lost` marks a pad pulled out whose
// idle reading has not been given yet.
struct Pad {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* gamepad = nullptr;
    bool lost = false;
};

// The input's state, from openInput to closeInput; the pads from openJoystick to
// closeJoystick.
bool inputOpen = false;
bool joystickSubsystem = false;
bool keyboardOpen = false;
bool mouseOpen = false;
bool padsOpen = false;
Pad pads[platform::kPadCount];
AxisRange xRange{}, yRange{};
std::int32_t wheelMotion = 0;  // summed since the last mouse reading
// Buttons pressed since the last mouse reading: a click shorter than a frame still counts.
bool pressedSinceReading[4] = {};

// Scales SDL's axis value linearly so that -32768 gives range.min and 32767 range.max, to the
// nearest step, so that the readings are symmetric about the centre.
std::int32_t scaleAxis(std::int32_t value, AxisRange range) {
    const double span = static_cast<double>(std::int64_t{range.max} - range.min);
    const double offset = static_cast<double>(value - kSdlAxisMin) * span / kSdlAxisSpan;
    return static_cast<std::int32_t>(range.min + std::llround(offset));
}

void closePad(Pad& pad) {
    if (pad.gamepad != nullptr) {
        SDL_GameControllerClose(pad.gamepad);
    } else if (pad.joystick != nullptr) {
        SDL_JoystickClose(pad.joystick);
    }
    pad = Pad{};
}

bool padOpenFor(SDL_JoystickID id) {
    for (const Pad& pad : pads) {
        if (pad.joystick != nullptr && SDL_JoystickInstanceID(pad.joystick) == id) return true;
    }
    return false;
}

// Lets go of pads pulled out and takes pads plugged in, each into the first free pad number.
void followPlugging() {
    for (std::int32_t number = 0; number < platform::kPadCount; ++number) {
        Pad& pad = pads[number];
        if (pad.joystick == nullptr || SDL_JoystickGetAttached(pad.joystick)) continue;
        closePad(pad);
        pad.lost = true;
        platform::sdl::deliverMessage({platform::MessageKind::PadLost, number, 0, 0});
    }
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices; ++device) {
        if (padOpenFor(SDL_JoystickGetDeviceInstanceID(device))) continue;
        Pad* free = nullptr;
        for (Pad& pad : pads) {
            if (pad.joystick == nullptr && !pad.lost) {
                free = &pad;
                break;
            }
        }
        if (free == nullptr) return;
        platform::sdl::givePadMappings(device);
        if (SDL_IsGameController(device)) {
            free->gamepad = SDL_GameControllerOpen(device);
            if (free->gamepad != nullptr) {
                free->joystick = SDL_GameControllerGetJoystick(free->gamepad);
            }
        } else {
            free->joystick = SDL_JoystickOpen(device);
        }
    }
}

// x and y in the ranges given at openJoystick; the other axes (z, rx, ry, rz, the two
// sliders, from SDL's axes 2..7 in that order) in SDL's own -32768..32767. Axes, hats and
// buttons the device lacks read 0, centred and up.
void readRawJoystick(SDL_Joystick* joystick, platform::JoystickReading& reading) {
    std::int32_t axes[kAxisCount] = {};
    const int axisCount = std::min(SDL_JoystickNumAxes(joystick), kAxisCount);
    for (int i = 0; i < axisCount; ++i) axes[i] = SDL_JoystickGetAxis(joystick, i);
    reading.x = axisCount > 0 ? scaleAxis(axes[0], xRange) : 0;
    reading.y = axisCount > 1 ? scaleAxis(axes[1], yRange) : 0;
    reading.z = axes[2];
    reading.rx = axes[3];
    reading.ry = axes[4];
    reading.rz = axes[5];
    reading.sliders[0] = axes[6];
    reading.sliders[1] = axes[7];

    const int hatCount = std::min(SDL_JoystickNumHats(joystick), kPovCount);
    for (int i = 0; i < kPovCount; ++i) {
        reading.pov[i] =
            i < hatCount ? kPovOfHat[SDL_JoystickGetHat(joystick, i) & 0x0F] : kPovCentred;
    }

    const int buttonCount = std::min(SDL_JoystickNumButtons(joystick), kButtonCount);
    for (int i = 0; i < kButtonCount; ++i) {
        reading.buttons[i] = i < buttonCount && SDL_JoystickGetButton(joystick, i) ? kDown : 0;
    }
}

// The gamepad buttons in the roles of a joystick's buttons 1 to 4.
constexpr SDL_GameControllerButton kGamepadButtons[] = {
    SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};

// A gamepad as a joystick: the left stick on x and y, the d-pad there too (full deflection,
// over the stick) and on pov 0, its face and shoulder buttons as buttons 0 to 3.
void readGamepad(SDL_GameController* gamepad, platform::JoystickReading& reading) {
    reading = {};
    reading.x = scaleAxis(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_LEFTX), xRange);
    reading.y = scaleAxis(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_LEFTY), yRange);
    const bool up = SDL_GameControllerGetButton(gamepad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    const bool down = SDL_GameControllerGetButton(gamepad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const bool left = SDL_GameControllerGetButton(gamepad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    const bool right = SDL_GameControllerGetButton(gamepad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    if (left != right) reading.x = left ? xRange.min : xRange.max;
    if (up != down) reading.y = up ? yRange.min : yRange.max;
    const int hat = (up ? SDL_HAT_UP : 0) | (right ? SDL_HAT_RIGHT : 0) |
                    (down ? SDL_HAT_DOWN : 0) | (left ? SDL_HAT_LEFT : 0);
    reading.pov[0] = kPovOfHat[hat];
    for (int i = 1; i < kPovCount; ++i) reading.pov[i] = kPovCentred;
    for (std::size_t i = 0; i < std::size(kGamepadButtons); ++i) {
        reading.buttons[i] = SDL_GameControllerGetButton(gamepad, kGamepadButtons[i]) ? kDown : 0;
    }
}

// The reading of a pad at rest: centred, every button up.
platform::JoystickReading idleReading() {
    platform::JoystickReading reading{};
    reading.x = scaleAxis(0, xRange);
    reading.y = scaleAxis(0, yRange);
    for (std::uint32_t& pov : reading.pov) pov = kPovCentred;
    return reading;
}

std::int32_t addSaturated(std::int32_t total, std::int64_t more) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::int64_t{total} + more, kMin, kMax));
}

}  // namespace

namespace platform {

bool openInput() {
    if (inputOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    inputOpen = true;
    // The gamepad layer brings the joystick layer with it, and reads SDL_GAMECONTROLLERCONFIG.
    joystickSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return true;
}

void closeInput() {
    if (!inputOpen) return;
    closeKeyboard();
    closeMouse();
    closeJoystick();
    sdl::forgetPadMappings();
    if (joystickSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    joystickSubsystem = false;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    inputOpen = false;
}

// SDL always keeps a keyboard and a mouse state (the window system's), so both are there
// whenever the input subsystem started.
bool openKeyboard() {
    keyboardOpen = sdl::deviceOpened(sdl::Device::Keyboard, inputOpen);
    return keyboardOpen;
}

void closeKeyboard() {
    keyboardOpen = false;
}

bool openMouse() {
    mouseOpen = inputOpen;
    if (mouseOpen) {
        // The first reading counts motion from here on, not from program start.
        SDL_GetRelativeMouseState(nullptr, nullptr);
        wheelMotion = 0;
        for (bool& pressed : pressedSinceReading) pressed = false;
    }
    mouseOpen = sdl::deviceOpened(sdl::Device::Mouse, mouseOpen);
    return mouseOpen;
}

void closeMouse() {
    mouseOpen = false;
}

bool openJoystick(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax) {
    closeJoystick();
    if (joystickSubsystem) {
        xRange = {xMin, xMax};
        yRange = {yMin, yMax};
        padsOpen = true;
        followPlugging();
    }
    const bool opened = sdl::deviceOpened(sdl::Device::Joystick, pads[0].joystick != nullptr);
    // A replay recorded without a joystick is watched without one: no pad is followed then.
    if (!opened && sdl::watching()) closeJoystick();
    return opened;
}

void closeJoystick() {
    for (Pad& pad : pads) closePad(pad);
    padsOpen = false;
}

std::int32_t addPadMappings(const char* path, std::string& why) {
    if (!joystickSubsystem) {
        why = "no pads can be read";
        return -1;
    }
    const std::int32_t added = sdl::readPadMappings(path, why);
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices; ++device) sdl::givePadMappings(device);
    // A pad already read raw that the file maps is read as a gamepad from now on, in its place.
    for (Pad& pad : pads) {
        if (pad.joystick == nullptr || pad.gamepad != nullptr) continue;
        for (int device = 0; device < devices; ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) != SDL_JoystickInstanceID(pad.joystick) ||
                !SDL_IsGameController(device)) {
                continue;
            }
            SDL_GameController* gamepad = SDL_GameControllerOpen(device);
            if (gamepad == nullptr) break;
            closePad(pad);
            pad.gamepad = gamepad;
            pad.joystick = SDL_GameControllerGetJoystick(gamepad);
            break;
        }
    }
    return added;
}

void rumblePad(std::int32_t pad, std::int32_t milliseconds) {
    if (pad < 0 || pad >= kPadCount || pads[pad].joystick == nullptr) return;
    SDL_JoystickRumble(pads[pad].joystick, kRumbleStrength, kRumbleStrength,
                       static_cast<Uint32>(milliseconds));
}

bool readKeyboard(std::uint8_t (&keys)[256]) {
    if (!keyboardOpen) return false;
    if (sdl::replayKeyboard(keys)) return true;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    platform::sdl::mapKeyboardState(state, count, keys);
    // Keys typed into the text-entry dialog are nobody's controls: the game reads none held.
    if (sdl::textEntryOpen()) std::fill(std::begin(keys), std::end(keys), std::uint8_t{0});
    recordKeyboard(keys);
    return true;
}

const char* keyName(std::uint8_t code) {
    if (code == 0) return "";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(platform::sdl::scancodeOf(code)));
}

bool readMouse(MouseReading& reading) {
    if (!mouseOpen) return false;
    if (sdl::replayMouse(reading)) return true;
    int dx = 0, dy = 0;
    const Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    reading.dx = dx;
    reading.dy = dy;
    reading.dz = wheelMotion;
    wheelMotion = 0;
    for (int i = 0; i < 4; ++i) {
        const bool down = (buttons & SDL_BUTTON(kMouseButtons[i])) != 0;
        reading.buttons[i] = down || pressedSinceReading[i] ? kDown : 0;
        pressedSinceReading[i] = false;
    }
    recordMouse(reading);
    return true;
}

bool readJoystick(JoystickReading& reading) {
    if (sdl::replayJoystick(reading)) return true;
    if (!readPad(0, reading)) return false;
    recordJoystick(reading);
    return true;
}

bool readPad(std::int32_t number, JoystickReading& reading) {
    if (!padsOpen || number < 0 || number >= kPadCount) return false;
    // Deliberate: a replay holds the first pad alone (the scenario format has one joystick),
    // so a watched one reads no second pad.
    if (number > 0 && sdl::watching()) return false;
    // Pad 0's read updates every pad and follows the plugging; pad 1 is read after it.
    if (number == 0) {
        SDL_JoystickUpdate();
        followPlugging();
    }
    Pad& pad = pads[number];
    if (pad.lost) {
        // Deliberate: a pad pulled out reads idle once, so no button stays held after it.
        pad.lost = false;
        reading = idleReading();
        return true;
    }
    if (pad.joystick == nullptr) return false;
    if (pad.gamepad != nullptr) {
        readGamepad(pad.gamepad, reading);
    } else {
        readRawJoystick(pad.joystick, reading);
    }
    return true;
}

}  // namespace platform

namespace platform::sdl {

void handleInputEvent(const SDL_Event& event) {
    if (!mouseOpen) return;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        for (int i = 0; i < 4; ++i) {
            if (event.button.button == kMouseButtons[i]) pressedSinceReading[i] = true;
        }
        return;
    }
    if (event.type != SDL_MOUSEWHEEL) return;
    const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    const float notches = event.wheel.preciseY * sign;
    wheelMotion = addSaturated(wheelMotion, std::llround(notches * kWheelPerNotch));
}

}  // namespace platform::sdl
