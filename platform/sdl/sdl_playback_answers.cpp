// The recorded answers of a watched replay in place of the devices' live ones: the devices
// found at start-up, the keyboard, mouse and joystick readings, the sound device's status.
#include <cstring>

#include "platform/replay_recorder.h"
#include "platform/sdl/sdl_pass_boundary.h"
#include "platform/sdl/sdl_playback_state.h"

namespace platform::sdl {

bool deviceOpened(Device device, bool live) {
    if (!playback.active) {
        switch (device) {
            case Device::Keyboard:
                recordKeyboardOpened(live);
                break;
            case Device::Mouse:
                recordMouseOpened(live);
                break;
            case Device::Joystick:
                recordJoystickOpened(live);
                break;
            case Device::Sound:
                recordSoundDeviceOpened(live);
                break;
        }
        return live;
    }
    switch (device) {
        case Device::Keyboard:
            return playback.start.keyboard;
        case Device::Mouse:
            return playback.start.mouse;
        case Device::Joystick:
            return playback.start.joystick;
        case Device::Sound:
            // Without a device here the watched game plays silent; it runs alike all the same.
            return playback.start.soundDevice && live;
    }
    return live;
}

bool replayKeyboard(std::uint8_t (&keys)[256]) {
    if (!playback.active) return false;
    if (playback.place.playing) {
        std::memcpy(keys, playback.place.current.keys, sizeof keys);
    } else {
        std::memset(keys, 0, sizeof keys);
    }
    return true;
}

bool replayMouse(MouseReading& reading) {
    if (!playback.active) return false;
    reading = playback.place.playing ? playback.place.current.mouse : MouseReading{};
    return true;
}

bool replayJoystick(JoystickReading& reading) {
    if (!playback.active) return false;
    reading = playback.place.playing ? playback.place.current.joystick : JoystickReading{};
    return true;
}

std::uint32_t soundStatusAnswer(std::uint32_t live) {
    if (!playback.active) {
        recordSoundStatus(live);
        return live;
    }
    const std::vector<std::uint32_t>& answers = playback.place.current.soundStatus;
    if (playback.place.playing && playback.place.nextAnswer < answers.size()) {
        return answers[playback.place.nextAnswer++];
    }
    return live;
}

}  // namespace platform::sdl
