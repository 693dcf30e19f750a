// Where the game's one-line messages go for a player who started it without a terminal.
#pragma once

namespace platform {

// Call first thing in main: on a system whose games start without a terminal (Windows, from
// the Start menu or Explorer), stderr goes to cycle-arena.log in the settings folder from now on.
void startRunLog();

// Call with the status main returns: a run that ends with another status than 0 after writing
// to the log shows the lines it wrote in a message box. Nothing on Linux.
void endRunLog(int status);

}  // namespace platform
