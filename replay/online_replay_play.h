// Playing an online replay's match again: from the match's start state, each step run on the
// recorded inputs of both players with the very step the match ran, so that every step ends in
// the state it ended in on the recording machine. The game's watching and arena-net use it.
#pragma once
#include <cstdint>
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

// The steps played so far.
std::int64_t onlineReplayStepsPlayed();

// Closes the replay and gives the logic its measured clock and its mixer back.
void closeOnlineReplay();
