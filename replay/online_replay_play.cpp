// The online replay player: the file is read a line at a time, as its steps come due.
#include "replay/online_replay_play.h"

#include <cstdio>

#include "game/game_state.h"
#include "game/match_clock.h"
#include "net/logic_fingerprint.h"
#include "net/step_sounds.h"
#include "platform/regular_file.h"
#include "replay/online_replay_reader.h"
#include "replay/scenario_reader.h"

namespace {

// The replay being played. Opened by openOnlineReplay, read by playOnlineReplayStep, closed by
// closeOnlineReplay.
struct PlayedReplay {
    std::FILE* in = nullptr;
    std::string path;
    OnlineReplayHeader header{};
    // Where the reading stands; its file place is taken only when it is saved.
    OnlineReplayPosition at{};
    // Set once startOnlineReplayMatch has changed the live state. closeOnlineReplay undoes the
    // sounds and the rollback only then, so a replay opened just for its header leaves them alone.
    bool matchStarted = false;
};

PlayedReplay played;

// The next line that is not blank; false at the end of the file.
bool nextLine(std::string& text) {
    return nextTextLine(played.in, played.at.lineNumber, text);
}

std::string where() {
    return played.path + ": line " + std::to_string(played.at.lineNumber) + ": ";
}

// Moves `over` away from Ran, which ends the loop in readOn and makes later steps repeat the same
// result and message. Both live in `at`, so restoring an earlier position takes the ending back.
void finish(ReplayStep how, const std::string& message) {
    played.at.over = how;
    played.at.message = message;
}

// Reads lines until one holds steps to run or the replay is over.
void readOn() {
    std::string text;
    // A line with steps left is not read past: one with "repeat" 12 is read once and serves twelve
    // calls.
    while (played.at.left == 0 && played.at.over == ReplayStep::Ran) {
        try {
            if (!nextLine(text)) {
                finish(ReplayStep::Damaged, played.path + ": the replay ends after step " +
                                                std::to_string(played.at.played) +
                                                " without its summary: it was cut short");
                return;
            }
            if (looksLikeSummary(text)) {
                const ReplaySummary summary = readSummary(text);
                // Nothing is left to run here, so `played` is the sum of the repeats read so far:
                // lines of 12 and 3 steps need a summary of 15.
                if (summary.steps != played.at.played) {
                    finish(ReplayStep::Damaged,
                           where() + "the summary says " + std::to_string(summary.steps) +
                               " steps, the replay holds " + std::to_string(played.at.played));
                } else {
                    finish(ReplayStep::Ended, summary.end);
                }
                return;
            }
            played.at.line = readOnlineStepLine(text);
            // Subtracting keeps a huge repeat from overflowing a sum; `played` never passes the
            // limit, so the room left is not negative. With room for 10 steps, a repeat of 10
            // passes and 11 is refused.
            if (played.at.line.repeat > kMostReplaySteps - played.at.played) {
                finish(ReplayStep::Damaged, where() + "the replay holds more than " +
                                                std::to_string(kMostReplaySteps) +
                                                " steps, a week of play");
                return;
            }
            played.at.left = played.at.line.repeat;
        } catch (const ScenarioError& error) {
            finish(ReplayStep::Damaged, where() + error.what());
        }
    }
}

}  // namespace

// Closes any earlier replay first. After a refused header the file is still held, until
// closeOnlineReplay or the next open.
bool openOnlineReplay(const std::string& path, std::string& said) {
    closeOnlineReplay();
    played.path = path;
    played.at.lineNumber = 0;
    played.at.left = 0;
    played.at.played = 0;
    played.at.over = ReplayStep::Ran;
    played.at.message.clear();
    std::string why;
    played.in = platform::openRegularFile(path.c_str(), &why);
    if (played.in == nullptr) {
        said = "cannot open the replay " + path + ": " + why;
        return false;
    }
    std::string text;
    try {
        if (!nextLine(text)) {
            said = path + ": the file is empty, not a replay";
            return false;
        }
        played.header = readOnlineReplayHeader(text);
    } catch (const ScenarioError& e) {
        said = where() + e.what();
        return false;
    }
    said.clear();
    // A different fingerprint only warns; the replay still opens.
    if (played.header.fingerprint != logicFingerprint()) {
        said = path +
               " was recorded by a build that computes differently: it may not play as it "
               "was played";
    }
    return true;
}

const OnlineReplayHeader& onlineReplayHeader() {
    return played.header;
}

void startOnlineReplayMatch() {
    OnlineSounds sounds{};
    for (std::int32_t role = 0; role < kSoundRoleCount; ++role) {
        // The lengths come from the recording, the mixer slots from this machine, so start-up must
        // have filled gameState.soundSlots.
        sounds.lengthSteps[role] = played.header.soundSteps[role];
        sounds.mixerSlots[role] = gameState.soundSlots[role];
    }
    setMatchStart(played.header.settings, sounds);
    startMatchClock();
    played.matchStarted = true;
}

ReplayStep playOnlineReplayStep(StepRunner run, std::string& message) {
    readOn();
    if (played.at.over != ReplayStep::Ran) {
        message = played.at.message;
        return played.at.over;
    }
    // The count of steps played is also the next step's number, from 0. With 30 played and a fresh
    // line of 12, this runs step 30 and leaves 11 to go and 31 played.
    runMatchStep(played.at.played, played.at.line.inputs, run);
    played.at.left -= 1;
    played.at.played += 1;
    return ReplayStep::Ran;
}

// Refers into the player's own state: copy the inputs to keep them past the next step, restore or
// open.
const StepInput (&lastOnlineReplayInputs())[2] {
    return played.at.line.inputs;
}

std::int64_t onlineReplayStepsPlayed() {
    return played.at.played;
}

void saveOnlineReplayPosition(OnlineReplayPosition& into) {
    into = played.at;
    // Must follow the copy, which would overwrite the place with the stale one in `played.at`.
    if (played.in != nullptr) std::fgetpos(played.in, &into.place);
}

bool restoreOnlineReplayPosition(const OnlineReplayPosition& from) {
    // The file moves first; `at` is replaced only once that worked, so the two stay in step.
    if (played.in == nullptr || std::fsetpos(played.in, &from.place) != 0) {
        finish(ReplayStep::Damaged, played.path + ": the replay cannot be read again from step " +
                                        std::to_string(from.played));
        return false;
    }
    played.at = from;
    return true;
}

void closeOnlineReplay() {
    if (played.in != nullptr) std::fclose(played.in);
    played.in = nullptr;
    // The counters and header stay readable after closing, and a second close does nothing.
    if (!played.matchStarted) return;
    played.matchStarted = false;
    stopStepSounds();
    stopRollback();
}
