// The shell record.
#include "app/shell_state.h"

ShellState shellState = {false, false, true, 1, {0, 0, 0, 0}, 0, 0, false, false, false, 0};
