// What the event pump hands to the input devices: the mouse wheel, which SDL reports only as
// events, not as state, and button presses, which a state read between polls would miss.
#pragma once

union SDL_Event;

namespace platform::sdl {

// Takes note of one event drained from SDL's queue; call it for every event. Wheel motion
// adds to the next mouse reading's dz, a button press holds that button down in the next
// reading; everything else is ignored.
void handleInputEvent(const SDL_Event& event);

}  // namespace platform::sdl
