// The keyboard's key codes: SDL's scan codes (USB usage numbers) translated to the PC scan
// codes that the game's keyboard snapshot is indexed by.
#pragma once
#include <cstdint>

namespace platform::sdl {

// The PC scan code (DirectInput key code) of SDL scan code `scancode`; 0 for a key the
// snapshot has no place for and for a number outside SDL's range.
std::uint8_t keyCodeOf(std::int32_t scancode);

// The SDL scan code of PC scan code `keyCode`; SDL_SCANCODE_UNKNOWN (0) for none.
std::int32_t scancodeOf(std::uint8_t keyCode);

// Fills `keys` from SDL's keyboard state (`count` bytes indexed by SDL scan code, nonzero for
// a key down): 0x80 at the key code of every key down, 0 everywhere else.
void mapKeyboardState(const std::uint8_t* sdlState, std::int32_t count, std::uint8_t (&keys)[256]);

}  // namespace platform::sdl
