// What the SDL platform's other parts ask of the sound device: holding its output.
#pragma once

namespace platform::sdl {

// Holds (true) or resumes (false) the device's output; the voices keep their places. Nothing
// when no device is open.
void holdSoundOutput(bool hold);

}  // namespace platform::sdl
