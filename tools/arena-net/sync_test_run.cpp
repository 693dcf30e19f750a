// The sync test's players and its report.
#include "sync_test_run.h"

#include <cinttypes>
#include <cstdio>

#include "app/frame.h"
#include "net/rollback.h"
#include "net/step_sounds.h"
#include "net/sync_test.h"
#include "online/online_play.h"
#include "online/online_sounds.h"

namespace {

// The scripted players of the test. Set by runSyncTestCommand.
InputScript testScript = {-1, -1, -1};

// Handed to runSyncTest as its source of inputs. The parameters leave no room for the script, so
// it is read from testScript, which must be set before the test starts.
void testInputs(std::int64_t step, StepInput (&inputs)[2]) {
    for (int player = 0; player < 2; ++player) {
        inputs[player] = scriptedInput(testScript, player, step);
        // Must follow the assignment above, which replaces the whole StepInput, camera included.
        inputs[player].camera = cameraPick(player, step);
    }
}

}  // namespace

int runSyncTestCommand(std::int64_t steps, std::int32_t depth, const OnlineSettings& settings,
                       const InputScript& script) {
    testScript = script;
    setMatchStart(settings, onlineSounds());
    startMatchClock();
    const SyncTestResult r = runSyncTest(steps, depth, testInputs, runStep);
    // Both stops come before the result is looked at, so the failing and the passing return alike
    // leave them done.
    stopStepSounds();
    stopRollback();
    // A negative failedStep means no step differed; 0 is a real step and counts as a failure.
    if (r.failedStep >= 0) {
        std::fprintf(stderr,
                     "arena-net: sync test: step %" PRId64
                     " ran differently when run again: %s "
                     "was %s, now %s\n",
                     r.failedStep, r.difference.field.c_str(), r.difference.first.c_str(),
                     r.difference.again.c_str());
        return 1;
    }
    std::printf("{\"steps\": %" PRId64 ", \"depth\": %" PRId32 ", \"rerunSteps\": %" PRId64
                ", \"turns\": %" PRId64 ", \"crashes\": %" PRId64 ", \"newRounds\": %" PRId64
                ", \"pauses\": %" PRId64 ", \"cameraChoices\": %" PRId64 "}\n",
                r.stepsRun, depth, r.rerunSteps, r.turns, r.crashes, r.newRounds, r.pauses,
                r.cameraChoices);
    return 0;
}
