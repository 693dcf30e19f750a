// Taking over a watched online replay: the moment becomes live play, both seats (people, or
// computer seats as chosen in the Players menu) giving the steps' inputs from then on, and a new
// online replay recorded that holds the watched steps followed by the new ones, so that it plays
// back as the watched match up to the moment and the new play after it.
#pragma once
#include <cstdint>
#include <string>

#include "net/step_input.h"

// Starts the new recording (a new file of the replay folder, or the file at `path`) with the
// watched replay's header and the inputs of its first `steps` steps, read again from its start;
// the live state and the reading position are put back at step `steps` after it. False, with a
// line on stderr, when the recording cannot be made: nothing changes then.
bool startTakeOver(std::int64_t steps, const std::string& path = "");

// Both seats' inputs for the next live steps, as the players' controls and the computer seats
// give them now: the devices polled, the seats read. Once a frame.
void readTakeOverInputs(StepInput (&inputs)[2]);

// Runs live step `step` on `inputs` and records it.
void runTakeOverStep(std::int64_t step, const StepInput (&inputs)[2]);

// Ends the recording: its summary says the taken-over play ended with `why`. The steps it holds.
std::int64_t stopTakeOver(const std::string& why);
