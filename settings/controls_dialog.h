// Options > Controls...: both players' actions with what they are bound to, rebinding one by
// pressing the new key or button, and the shipped controls back at one choice.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Acts on the dialog's commands (opening it, choosing a line to rebind, restoring the
// defaults); false for any other identifier.
bool chooseControlsCommand(std::int32_t id);

// Once per pass after the frame: while the dialog waits for a press, takes the first key or
// button that went down since the previous pass as the chosen action's new binding.
void watchControlsDialog();

// The controls changed from the shipped ones, one line each in table order ("Player 2 Turn
// Left: X (shipped: ,)"); none while every control is as shipped.
std::vector<std::string> changedControlLines();
