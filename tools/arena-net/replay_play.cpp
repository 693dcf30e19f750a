// Playing an online replay in arena-net.
#include "replay_play.h"

#include "app/frame.h"
#include "replay/online_replay_play.h"
#include "step_trace.h"

// Opens the replay, starts its match and steps it until a step reports something other than Ran,
// so a damaged replay still leaves a trace line for each step run before the damage.
int playOnlineReplayFile(const std::string& path, std::FILE* trace) {
    constexpr int kPlayed = 0;
    constexpr int kDamaged = 1;
    constexpr int kUnreadable = 2;
    std::string message;
    const bool opened = openOnlineReplay(path, message);
    if (!message.empty()) std::fprintf(stderr, "arena-net: %s\n", message.c_str());
    if (!opened) return kUnreadable;
    startOnlineReplayMatch();
    static Snapshot after;  // large: the trails
    ReplayStep outcome;
    while ((outcome = playOnlineReplayStep(runStep, message)) == ReplayStep::Ran) {
        if (trace == nullptr) continue;
        saveSnapshot(after);
        // The count already includes the step just run, so the line written at count 1 carries
        // step 0.
        writeStepTrace(trace, onlineReplayStepsPlayed() - 1, after);
    }
    closeOnlineReplay();
    if (outcome == ReplayStep::Damaged) {
        std::fprintf(stderr, "arena-net: %s\n", message.c_str());
        return kDamaged;
    }
    return kPlayed;
}
