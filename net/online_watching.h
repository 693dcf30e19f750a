// This machine watching a hosted match: the confirmed inputs of both players as the host sends
// them, run a little behind the players and never predicted, and what the host is told back (the
// steps run, so that it paces what it sends).
#pragma once
#include <cstdint>
#include <deque>

#include "net/protocol.h"
#include "net/rollback.h"

// Steps a watcher keeps between the newest input it has and the step it shows, so that the host's
// messages, ten a second, play smoothly: a tenth of a second.
inline constexpr std::int64_t kWatchLagSteps = 12;

// Steps one drawn frame runs at most while a watcher that joined late catches up: two seconds of
// the match, a few milliseconds of the machine's time.
inline constexpr std::int64_t kMostWatchStepsPerFrame = 240;

// Milliseconds between two reports of the steps run, at most.
inline constexpr std::uint32_t kWatchAckMilliseconds = 100;

struct Watching {
    std::deque<WatchedRun> pending;  // received, not yet given to the rollback
    std::int64_t receivedThrough;    // the last step received, -1 none
    std::int64_t ackedThrough;       // the last step run told the host, -1 none
    std::uint32_t ackedAt;           // linkMilliseconds() when it was told
    bool hostDone;                   // the host said the match is over: nothing more comes
    std::int64_t lastClock;          // the clock step of the last frame
};

// Empties `w` for a match about to be watched from step 0.
void startWatching(Watching& w);

// Whether `m`, well formed and from the host, is one the host of a watched match could send:
// inputs that follow those received, no more than kWatchAheadSteps past what was run and told.
bool plausibleHostMessage(const Message& m, const Watching& w);

// Takes the runs of a WatchedInputs message that plausibleHostMessage let through.
void takeWatchedInputs(Watching& w, const Message& m);

// One drawn frame of the watching at `clockStep` (steps since the watching began by this
// machine's clock): the received steps given to the rollback `r` and run, at the clock's pace
// kWatchLagSteps behind the newest, faster from further back, at most kMostWatchStepsPerFrame.
AdvanceOutcome watchSteps(Watching& w, RollbackSession& r, std::int64_t clockStep, StepRunner run);

// Tells the host at link peer `host` the last step run when it is due.
void acknowledgeWatched(Watching& w, const RollbackSession& r, std::int32_t host);

// Whether the host said the match is over and every step it sent has run.
bool watchedToTheEnd(const Watching& w, const RollbackSession& r);
