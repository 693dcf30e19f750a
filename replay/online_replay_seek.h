// Seeking in an online replay: the match state kept every two seconds of play, with the
// replay's reading position, as a scan runs ahead of the watching; a seek puts back the nearest
// kept state at or before its step and runs the steps from there again, so that it lands on
// exactly the state playing from the start reaches.
#pragma once
#include <cstdint>
#include <vector>

#include "net/rollback.h"
#include "replay/online_replay_play.h"

// Steps between two kept states: two seconds of play.
inline constexpr std::int64_t kKeptStateSteps = 2 * kStepsPerSecond;

// A round's end as the scan found it: the step after which a point was scored, and the score
// then.
struct RoundEnd {
    std::int64_t step;  // steps played when the point was scored
    std::int32_t score[2];
};

// Starts keeping states of the replay opened and started now (startOnlineReplayMatch), whose
// live state is its start: the first kept state. Forgets any earlier replay's.
void startOnlineSeeking();

// Forgets every kept state.
void stopOnlineSeeking();

// Runs the scan at most `steps` steps further (`run` each), keeping a state every
// kKeptStateSteps and noting the rounds' ends. It leaves the live state and the reading position
// anywhere: the caller puts its own back.
void scanOnlineReplay(std::int64_t steps, StepRunner run);

// Whether the scan has reached the replay's end (its summary or its first damaged line).
bool onlineScanDone();

// The steps the scan has run: the replay's length once onlineScanDone.
std::int64_t onlineStepsScanned();

// The rounds' ends found so far, in step order.
const std::vector<RoundEnd>& onlineRoundEnds();

// Makes the live state and the reading position those after `step` steps (0: the start; past
// the replay's end: its end), the scan run on as far as needed. The steps played after it.
std::int64_t seekOnlineReplay(std::int64_t step, StepRunner run);

// Bytes the kept states take now.
std::size_t onlineKeptStateBytes();
