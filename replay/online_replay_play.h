// Playing an online replay's match again: from the match's start state, each step run on the
// recorded inputs of both players with the very step the match ran, so that every step ends in
// the state it ended in on the recording machine. The game's watching and arena-net use it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "net/rollback.h"
#include "replay/online_replay_format.h"

// Opens the online replay at `path` and reads its header. False, with `said` naming the file and
// the line, when there is nothing to play (no such file, a header that is not valid or from a
// newer version). True with `said` empty, or warning that another build recorded it (it may
// play differently).
bool openOnlineReplay(const std::string& path, std::string& said);

// The opened replay's header.
const OnlineReplayHeader& onlineReplayHeader();

// Makes the live state the recorded match's start at step 0 and the logic's clock a fixed-step
// one; call it after start-up. The sounds play where start-up loaded them.
void startOnlineReplayMatch();

// What the next step did.
enum class ReplayStep {
    Ran,      // the step ran
    Ended,    // the replay's summary was reached: every recorded step has run
    Damaged,  // a line is not valid, missing or disagrees with the summary: nothing more runs
};

// Runs the replay's next step with `run`. Ended and Damaged come with `message` (the summary's
// reason, or what is wrong, naming the file and line) and repeat on every later call.
ReplayStep playOnlineReplayStep(StepRunner run, std::string& message);

// Both players' inputs of the step played last (as the replay holds them).
const StepInput (&lastOnlineReplayInputs())[2];

// The steps played so far.
std::int64_t onlineReplayStepsPlayed();

// Where the reading of the opened replay stands: the file's place and the line being played.
// Saved with the match state, it lets the replay play on from that state as if it had never
// left it.
struct OnlineReplayPosition {
    std::fpos_t place;  // the file's reading place
    std::int64_t lineNumber;
    OnlineStepLine line;
    std::int64_t left;    // steps of `line` still to run
    std::int64_t played;  // steps played
    ReplayStep over;      // Ran, or how the replay ended
    std::string message;  // why it is over
};

// The reading position now. Allocates only the message's copy.
void saveOnlineReplayPosition(OnlineReplayPosition& into);

// Reads on from `from`, a position saved from the replay opened now. False (and the replay
// damaged, saying so) when the file cannot be set back there.
bool restoreOnlineReplayPosition(const OnlineReplayPosition& from);

// Closes the replay and gives the logic its measured clock and its mixer back.
void closeOnlineReplay();
