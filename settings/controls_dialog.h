// Options > Controls...: both players' actions with what they are bound to, rebinding one by
// pressing the new key or button, and the shipped controls back at one choice.
#pragma once
#include <cstdint>

// Acts on the dialog's commands (opening it, choosing a line to rebind, restoring the
// defaults); false for any other identifier.
bool chooseControlsCommand(std::int32_t id);

// Once per pass after the frame: while the dialog waits for a press, takes the first key or
// button that went down since the previous pass as the chosen action's new binding.
void watchControlsDialog();
