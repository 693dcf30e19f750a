// The host's watchers: games that joined to watch the match and never play in it. The host keeps
// both players' confirmed inputs from step 0 as runs of steps alike, and sends every watcher the
// steps it has not had yet, compactly and reliably, paced by what the watcher says it has run.
// A watcher's messages concern its own place only: nothing of it reaches the match.
#pragma once
#include <cstdint>
#include <vector>

#include "net/protocol.h"

// Watchers a host takes beside its other player; one more is told the game is full.
inline constexpr std::int32_t kMaxWatchers = 8;

// Steps the host sends a watcher past the last one the watcher has run: ten seconds of the
// match, so a watcher that joins late catches up at its own speed without the host queueing the
// whole match for it.
inline constexpr std::int64_t kWatchAheadSteps = 1200;

// New confirmed steps that make a message to a watcher worth sending, or the time after which a
// shorter one goes anyway (milliseconds): ten messages a second while the match runs.
inline constexpr std::int64_t kWatchBatchSteps = 12;
inline constexpr std::uint32_t kWatchBatchMilliseconds = 100;

// Both players' confirmed inputs of `repeat` steps alike, from `firstStep` on.
struct HistoryRun {
    StepInput inputs[2];
    std::int64_t firstStep;
    std::int64_t repeat;
};

// One watcher's place; peer -1: free.
struct Watcher {
    std::int32_t peer;
    bool started;              // it has the match's settings: the match began
    std::int64_t sentThrough;  // the last step sent to it, -1 none
    std::int64_t ranThrough;   // the last step it says it has run, -1 none
    std::uint32_t lastSentAt;  // linkMilliseconds() of the last inputs sent
    std::int32_t malformed;    // its malformed packets so far
    bool toldOver;             // it was told the match is over
};

struct Watchers {
    Watcher places[kMaxWatchers];
    std::vector<HistoryRun> history;  // every confirmed step of the match, in order
    std::int64_t historySteps;        // the steps the history holds
};

// Frees every place and forgets the history.
void clearWatchers(Watchers& watchers);

// Gives `peer` a free place; false when all kMaxWatchers are taken.
bool admitWatcher(Watchers& watchers, std::int32_t peer);

// `peer`'s place, or null when it watches nothing here.
Watcher* watcherOf(Watchers& watchers, std::int32_t peer);

// Frees `peer`'s place, if it has one.
void forgetWatcher(Watchers& watchers, std::int32_t peer);

// Watchers in their places now.
std::int32_t watcherCount(const Watchers& watchers);

// The match's next confirmed step, both players' real `inputs` of it.
void recordWatchedStep(Watchers& watchers, const StepInput (&inputs)[2]);

// The WatchedInputs message of the history's steps from `firstStep` (a step it holds) through
// `lastStep` at most: as many of them as kMaxWatchedRuns runs of kMaxWatchedRepeat steps carry.
Message watchedInputsFrom(const Watchers& watchers, std::int64_t firstStep, std::int64_t lastStep);

// Whether `m`, well formed and from a watcher, is one a watcher that has been sent what `w`
// says could send: an acknowledgement of steps sent, its leaving, a refusal. Anything a player
// sends is not.
bool plausibleWatcherMessage(const Message& m, const Watcher& w);

// What one packet of a watcher came to.
enum class WatcherPacket {
    Taken,    // how far it has run, or its leaving (its place freed)
    Damaged,  // malformed, or what a watcher cannot send: counted against it
    CutOff,   // the `malformedLimit`th damaged one: cut off at once, its place freed
};

// Takes one packet of `size` bytes from watcher `w`, held to the limits of a player's packets;
// nothing of it reaches the match.
WatcherPacket takeWatcherPacket(Watchers& watchers, Watcher& w, const std::uint8_t* bytes,
                                std::size_t size, std::int32_t malformedLimit);

// Sends every started watcher the confirmed steps it is due, at most kWatchAheadSteps past what
// it has run, in messages of kWatchBatchSteps or every kWatchBatchMilliseconds. `matchOver`: the
// match has ended and no more of its steps become final: each watcher is sent the rest without
// waiting for a full message, then told it is over.
void feedWatchers(Watchers& watchers, bool matchOver);

// Sends `m` to every started watcher that is still to be told the match is over.
void tellWatchers(const Watchers& watchers, const Message& m);

// Whether every watcher has run every step of the history (or none watches).
bool watchersCaughtUp(const Watchers& watchers);
