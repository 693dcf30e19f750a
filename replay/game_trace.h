// The game's own trace (--trace FILE): the state after every pass, written by the same trace
// writer as arena-sim's, so a recorded run and its replay can be compared line by line.
#pragma once
#include <cstdint>
#include <string>

// Opens `path` for the trace and starts listening to the game's sound calls; call it before
// start-up. False, with a message on stderr, when the file cannot be made.
bool openGameTrace(const std::string& path);

// Whether a trace is being written.
bool gameTraceOpen();

// Call before each pass: forgets the previous pass's sound calls.
void beginTracedPass();

// Writes the line of pass number `pass` (`rendered`: a frame ran in it).
void traceGamePass(std::int64_t pass, bool rendered);

// Stops listening to sound calls; call it before shutdown, whose calls the trace leaves out.
void stopTracingSounds();

// Writes the closing line {"exit": code} and closes the file. False, with a line on stderr,
// when the trace could not be written whole (a full disk); true when none was open.
bool closeGameTrace(std::int32_t exitCode);
