// The taken-over online replay: the watched steps copied into the new recording, then the live
// steps.
#include "replay/online_take_over.h"

#include <cstdio>

#include "app/frame.h"
#include "app/seats.h"
#include "devices/input_devices.h"
#include "game/player_command.h"
#include "net/online_session.h"
#include "net/rollback.h"
#include "replay/online_replay.h"
#include "replay/online_replay_play.h"
#include "replay/online_replay_seek.h"

namespace {

// The state after the step recorded last, for the summary's score. Written by recordStep.
Snapshot after;

// Hands the recorder step `step`'s inputs the way the online match does: in the session's
// rollback ring.
void recordStep(std::int64_t step, const StepInput (&inputs)[2]) {
    for (int player = 0; player < 2; ++player) {
        onlineSession.rollback.inputs[player][step % kInputSlots] = inputs[player];
    }
    saveSnapshot(after);
    recordOnlineStep(step, after);
}

// The copy reads the steps' inputs, not their states: it runs no logic.
void runNothing() {}

}  // namespace

bool startTakeOver(std::int64_t steps, const std::string& path) {
    if (!startOnlineRecording(onlineReplayHeader(), path)) {
        std::fprintf(stderr, "cycle-arena: the online replay is not taken over: no recording\n");
        return false;
    }
    // The watched steps from the start again; the scores of the summary come from the live
    // state once the seek below has put it back.
    seekOnlineReplay(0, runStep);
    std::string message;
    for (std::int64_t step = 0; step < steps; ++step) {
        if (playOnlineReplayStep(runNothing, message) != ReplayStep::Ran) break;
        recordStep(step, lastOnlineReplayInputs());
    }
    seekOnlineReplay(steps, runStep);
    saveSnapshot(after);
    return true;
}

void readTakeOverInputs(StepInput (&inputs)[2]) {
    pollKeyboard();
    pollMouse();
    pollJoystick();
    readSeats();
    for (int player = 0; player < 2; ++player) {
        inputs[player] = StepInput{};
        inputs[player].command = playerCommands[player];
    }
}

void runTakeOverStep(std::int64_t step, const StepInput (&inputs)[2]) {
    runMatchStep(step, inputs, runStep);
    recordStep(step, inputs);
}

std::int64_t stopTakeOver(const std::string& why) {
    return stopOnlineRecording(why);
}
