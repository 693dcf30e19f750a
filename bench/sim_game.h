// The game started on the scripted platform for the frame benchmarks: the real start-up, the
// window procedure and the frame sequence, with a counter that moves only when told.
#pragma once
#include <cstdint>

// Counter ticks per second of the scripted counter.
inline constexpr std::int64_t kBenchTicksPerSecond = 1000000;

// Starts the game as the program does (start-up, the first frame setting the round up, Esc to
// play) in a client area of width x height pixels, drawing frames on the current GL context.
// The images are read from the working folder. False when the start-up failed or the game did
// not come out of the pause.
bool startSimGame(std::int32_t width, std::int32_t height);

// A fresh round in play: resetRound, unpaused, darkness off, no message pending.
void startBenchRound();

// Shuts the game down after the benchmarks.
void stopSimGame();
