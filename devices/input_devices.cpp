// Input devices.
#include "devices/input_devices.h"

std::int32_t createInput() { return 0; }
std::int32_t setupKeyboard() { return 0; }
std::int32_t setupMouse() { return 0; }
std::int32_t setupJoystick(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return 0; }
std::int32_t pollKeyboard() { return 0; }
std::int32_t pollMouse() { return 0; }
std::int32_t pollJoystick() { return 0; }
void releaseKeyboard() {}
void releaseMouse() {}
void releaseJoystick() {}
void releaseInput() {}
