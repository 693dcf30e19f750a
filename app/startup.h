// The program's start-up before the main loop and its shutdown after it, shared by the game and
// the scenario runner.
#pragma once

// Opens the window "EventLoop" with the menu, runs the window's creation (rendering context,
// render state, palette, counter), handles the size messages the creation queued, raises the
// cursor display count once and starts the game (initGame). False when the window cannot be
// made: nothing else was started, and the caller ends the program (the game with a non-zero
// exit status).
bool startUp();

// After the main loop: shutdownGame, then the window goes.
void shutDown();
