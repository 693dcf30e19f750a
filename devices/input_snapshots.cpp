// The input snapshots.
#include "devices/input_snapshots.h"

// Zeroed storage makes every control read idle before the first poll.
KeyboardState keyboardState{};
MouseState mouseState{};
JoystickState joystickState{};
JoystickState secondPadState{};
