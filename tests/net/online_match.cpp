// The scripted online match.
#include "online_match.h"

#include <algorithm>

#include "app/frame.h"
#include "arena-net/input_script.h"
#include "devices/sound_slots.h"
#include "game/game_state.h"
#include "game/match_clock.h"
#include "platform/sound_buffers.h"
#include "scripted_logic.h"

namespace {

constexpr std::int64_t kTicksPerSecond = 1000000;

// Player 1 resumes at the match's first step and pauses and resumes once in the middle.
constexpr InputScript kScript = {0, 2000, -1};

// The trace of the match being played: filled by the rollback's final states. A step told
// twice or out of order shows as a trace of the wrong length or order.
std::vector<std::uint64_t>* finalTrace = nullptr;
// Only the position in the trace tells the step, so the step number is not kept. `finalTrace` must
// point at a vector before the rollback reports its first state.
void traceFinalState(std::int64_t, const Snapshot& after) {
    finalTrace->push_back(snapshotHash(after));
}

}  // namespace

void startScriptedMatch(RollbackSession& session, int localPlayer, FinalStateSink finalState) {
    startScriptedLogic(kTicksPerSecond);
    gameState.pointsToWin = 3;
    std::int32_t mixerSlots[kSoundRoleCount];
    // Each sound role gets the mixer slot of its own number.
    for (std::int32_t id = 0; id < kSoundRoleCount; ++id) mixerSlots[id] = id;
    startStepSounds(kScriptLengths, mixerSlots);
    startRollback(session, localPlayer, finalState);
}

void stopScriptedMatch() {
    stopStepSounds();
    stopRollback();
    platform::closeSoundDevice();
}

// Fixes the script for both players; the call with three arguments goes to arena-net's overload,
// not back here.
StepInput scriptedInput(int player, std::int64_t step) {
    return scriptedInput(kScript, player, step);
}

std::unique_ptr<RollbackSession> newSession() {
    return std::make_unique<RollbackSession>();
}

// Needs `steps` of at least 1, because the frame limit reads the last arrival.
MatchRun playScriptedMatch(int localPlayer, std::int64_t steps, ArrivalDelay delay) {
    const int remote = 1 - localPlayer;
    std::vector<std::int64_t> arrival(static_cast<std::size_t>(steps));
    for (std::int64_t s = 0; s < steps; ++s) {
        const std::int64_t earliest = s > 0 ? arrival[s - 1] : 0;
        // Never earlier than the step before: with delays 5 and 0, steps 0 and 1 both arrive in
        // frame 5.
        arrival[s] = std::max(earliest, s + delay(s));
    }
    auto session = newSession();
    RollbackSession& r = *session;
    MatchRun result;
    finalTrace = &result.trace;
    startScriptedMatch(r, localPlayer, traceFinalState);
    std::int64_t delivered = 0;
    // Ends the loop even if the last step is never confirmed.
    const std::int64_t frameLimit = arrival.back() + steps + 1;
    for (std::int64_t frame = 0; frame < frameLimit; ++frame) {
        const std::int64_t localStep = r.knownThrough[localPlayer] + 1;
        // While the rollback waits, `nextStep` stands still, and this holds back further local
        // input.
        if (localStep < steps && localStep <= r.nextStep) {
            addInput(r, localPlayer, localStep, scriptedInput(localPlayer, localStep));
        }
        // A loop, since one frame can bring several steps.
        while (delivered < steps && arrival[delivered] <= frame) {
            addInput(r, remote, delivered, scriptedInput(remote, delivered));
            ++delivered;
        }
        // The known step is read again here, so it includes the input just added.
        const AdvanceOutcome outcome = advanceRollback(r, r.knownThrough[localPlayer] + 1, runStep);
        playStepSounds(r.nextStep);
        // Input is known for a step that has not run yet.
        if (r.knownThrough[localPlayer] >= r.nextStep) result.lateLocalSteps += 1;
        result.frames = frame + 1;
        if (confirmedStep(r) == steps - 1 && !outcome.waiting) break;
    }
    Snapshot* live = &r.snapshots[0];
    // Overwrites the session's first snapshot slot, so it must come after the last advance; it
    // spares a second large record.
    saveSnapshot(*live);
    result.finalHash = snapshotHash(*live);
    result.scores[0] = gameState.players[0].score;
    result.scores[1] = gameState.players[1].score;
    result.stats = r.stats;
    stopScriptedMatch();
    return result;
}
