// Seeking in a watched run's replay: its timeline along the bottom of the window (the recorded
// counter's time, the rounds' ends found so far, the length read ahead from the file), the
// snapshots kept as its passes play, and a seek to the timeline's place asked for.
#pragma once

// Starts the timeline and the keeping of snapshots of the run just started watching (the game
// at its start state, before its first pass). Nothing for an online match's replay.
void beginRunSeeking();

// After every pass while a run's replay is watched: keeps a snapshot when one is due, marks a
// round's end, reads the file on, carries out what the timeline asks and shows it again, and
// lets the scan play a few passes on ahead of the watching.
void serviceRunSeeking();

// Whether the pass just run was one of the scan's, which plays ahead of the watching (undrawn,
// silent, its state put aside again): no pass of the watching.
bool scanningAhead();

// Ends it all: the timeline hidden, the snapshots let go (the watching left or taken over).
void endRunSeeking();
