// Recording an online match as a replay: the match's start (the header), both players' real
// inputs of every final step as the rollback hands the steps on, and the closing summary. The
// lines are buffered and written by a thread of their own, so a frame never waits for the disk.
#pragma once
#include <cstdint>
#include <string>

#include "net/snapshot.h"
#include "replay/online_replay_format.h"

// The header of the match this machine plays now: its player, the host's settings and the
// sounds of the online session, the build's fingerprint and the date and time now.
OnlineReplayHeader matchReplayHeader();

// Starts recording a match begun at step 0 into the file at `path`, made or emptied; an empty
// `path`: a new file of the replay folder. False, with one warning line on stderr, when the file
// cannot be made (the match plays on unrecorded) or a recording already runs.
bool startOnlineRecording(const OnlineReplayHeader& header, const std::string& path = "");

// A FinalStateSink: step `step` is final, both players' real inputs of it are in the online
// session's rollback. Steps come once each, in order from 0. Nothing while no recording runs.
void recordOnlineStep(std::int64_t step, const Snapshot& after);

// Ends the recording with the closing summary: the steps, the score after the last of them and
// `endMessage`, why the match ended. Returns the steps the file holds; 0 when it holds none or a
// write failed. A file of the replay folder that holds no step is removed; when one is kept,
// only the newest replays of the folder remain.
std::int64_t stopOnlineRecording(const std::string& endMessage);

// The file the running (or last) online recording writes; empty when there was none. Both
// machines keep theirs, for comparing when their matches differ.
const std::string& onlineRecordingPath();
