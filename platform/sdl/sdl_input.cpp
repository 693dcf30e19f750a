// The keyboard, the mouse and the first joystick on SDL, read in immediate mode. Keyboard and
// mouse come from the state SDL keeps for the window (updated by the event pump); the
// joystick is updated at each read.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/input_source.h"
#include "platform/replay_recorder.h"
#include "platform/sdl/scan_codes.h"
#include "platform/sdl/sdl_input_events.h"
#include "platform/sdl/sdl_pass_boundary.h"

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

bool inputOpen = false;
bool joystickSubsystem = false;
bool keyboardOpen = false;
bool mouseOpen = false;
SDL_Joystick* joystick = nullptr;
AxisRange xRange{}, yRange{};
std::int32_t wheelMotion = 0;  // summed since the last mouse reading

// Scales SDL's axis value linearly so that -32768 gives range.min and 32767 range.max, to the
// nearest step, so that the readings are symmetric about the centre.
std::int32_t scaleAxis(std::int32_t value, AxisRange range) {
    const double span = static_cast<double>(std::int64_t{range.max} - range.min);
    const double offset = static_cast<double>(value - kSdlAxisMin) * span / kSdlAxisSpan;
    return static_cast<std::int32_t>(range.min + std::llround(offset));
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
    joystickSubsystem = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    return true;
}

void closeInput() {
    if (!inputOpen) return;
    closeKeyboard();
    closeMouse();
    closeJoystick();
    if (joystickSubsystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    joystickSubsystem = false;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    inputOpen = false;
}

// SDL always keeps a keyboard and a mouse state (the window system's), so both are there
// whenever the input subsystem started.
bool openKeyboard() {
    keyboardOpen = inputOpen;
    keyboardOpen = sdl::deviceOpened(sdl::Device::Keyboard, keyboardOpen);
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
    }
    mouseOpen = sdl::deviceOpened(sdl::Device::Mouse, mouseOpen);
    return mouseOpen;
}

void closeMouse() {
    mouseOpen = false;
}

bool openJoystick(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax) {
    closeJoystick();
    if (joystickSubsystem && SDL_NumJoysticks() >= 1) joystick = SDL_JoystickOpen(0);
    xRange = {xMin, xMax};
    yRange = {yMin, yMax};
    const bool opened = sdl::deviceOpened(sdl::Device::Joystick, joystick != nullptr);
    if (!opened) closeJoystick();
    return opened;
}

void closeJoystick() {
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    joystick = nullptr;
}

bool readKeyboard(std::uint8_t (&keys)[256]) {
    if (!keyboardOpen) return false;
    if (sdl::replayKeyboard(keys)) return true;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    platform::sdl::mapKeyboardState(state, count, keys);
    recordKeyboard(keys);
    return true;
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
    const Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK,
                             SDL_BUTTON_X1MASK};
    for (int i = 0; i < 4; ++i) reading.buttons[i] = (buttons & masks[i]) != 0 ? kDown : 0;
    recordMouse(reading);
    return true;
}

// x and y in the ranges given at openJoystick; the other axes (z, rx, ry, rz, the two
// sliders, from SDL's axes 2..7 in that order) in SDL's own -32768..32767. Axes, hats and
// buttons the device lacks read 0, centred and up.
bool readJoystick(JoystickReading& reading) {
    if (joystick == nullptr && !sdl::watching()) return false;
    if (sdl::replayJoystick(reading)) return true;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick)) return false;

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
    recordJoystick(reading);
    return true;
}

}  // namespace platform

namespace platform::sdl {

void handleInputEvent(const SDL_Event& event) {
    if (event.type != SDL_MOUSEWHEEL || !mouseOpen) return;
    const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    const float notches = event.wheel.preciseY * sign;
    wheelMotion = addSaturated(wheelMotion, std::llround(notches * kWheelPerNotch));
}

}  // namespace platform::sdl
