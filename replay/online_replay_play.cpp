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
    std::int64_t lineNumber = 0;
    OnlineReplayHeader header{};
    OnlineStepLine line{};
    std::int64_t left = 0;  // steps of `line` still to run
    std::int64_t played = 0;
    ReplayStep over = ReplayStep::Ran;  // Ended or Damaged once the replay is over
    std::string message;                // why it is over
    bool matchStarted = false;
};

PlayedReplay played;

// The next line that is not blank; false at the end of the file.
bool nextLine(std::string& text) {
    return nextTextLine(played.in, played.lineNumber, text);
}

std::string where() {
    return played.path + ": line " + std::to_string(played.lineNumber) + ": ";
}

void finish(ReplayStep how, const std::string& message) {
    played.over = how;
    played.message = message;
}

// Reads lines until one holds steps to run or the replay is over.
void readOn() {
    std::string text;
    while (played.left == 0 && played.over == ReplayStep::Ran) {
        try {
            if (!nextLine(text)) {
                finish(ReplayStep::Damaged, played.path + ": the replay ends after step " +
                                                std::to_string(played.played) +
                                                " without its summary: it was cut short");
                return;
            }
            if (looksLikeSummary(text)) {
                const ReplaySummary summary = readSummary(text);
                if (summary.steps != played.played) {
                    finish(ReplayStep::Damaged,
                           where() + "the summary says " + std::to_string(summary.steps) +
                               " steps, the replay holds " + std::to_string(played.played));
                } else {
                    finish(ReplayStep::Ended, summary.end);
                }
                return;
            }
            played.line = readOnlineStepLine(text);
            if (played.line.repeat > kMostReplaySteps - played.played) {
                finish(ReplayStep::Damaged, where() + "the replay holds more than " +
                                                std::to_string(kMostReplaySteps) +
                                                " steps, a week of play");
                return;
            }
            played.left = played.line.repeat;
        } catch (const ScenarioError& error) {
            finish(ReplayStep::Damaged, where() + error.what());
        }
    }
}

}  // namespace

bool openOnlineReplay(const std::string& path, std::string& said) {
    closeOnlineReplay();
    played.path = path;
    played.lineNumber = 0;
    played.left = 0;
    played.played = 0;
    played.over = ReplayStep::Ran;
    played.message.clear();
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
        sounds.lengthSteps[role] = played.header.soundSteps[role];
        sounds.mixerSlots[role] = gameState.soundSlots[role];
    }
    setMatchStart(played.header.settings, sounds);
    startMatchClock();
    played.matchStarted = true;
}

ReplayStep playOnlineReplayStep(StepRunner run, std::string& message) {
    readOn();
    if (played.over != ReplayStep::Ran) {
        message = played.message;
        return played.over;
    }
    runMatchStep(played.played, played.line.inputs, run);
    played.left -= 1;
    played.played += 1;
    return ReplayStep::Ran;
}

const StepInput (&lastOnlineReplayInputs())[2] {
    return played.line.inputs;
}

std::int64_t onlineReplayStepsPlayed() {
    return played.played;
}

void saveOnlineReplayPosition(OnlineReplayPosition& into) {
    if (played.in != nullptr) std::fgetpos(played.in, &into.place);
    into.lineNumber = played.lineNumber;
    into.line = played.line;
    into.left = played.left;
    into.played = played.played;
    into.over = played.over;
    into.message = played.message;
}

bool restoreOnlineReplayPosition(const OnlineReplayPosition& from) {
    if (played.in == nullptr || std::fsetpos(played.in, &from.place) != 0) {
        finish(ReplayStep::Damaged, played.path + ": the replay cannot be read again from step " +
                                        std::to_string(from.played));
        return false;
    }
    played.lineNumber = from.lineNumber;
    played.line = from.line;
    played.left = from.left;
    played.played = from.played;
    played.over = from.over;
    played.message = from.message;
    return true;
}

void closeOnlineReplay() {
    if (played.in != nullptr) std::fclose(played.in);
    played.in = nullptr;
    if (!played.matchStarted) return;
    played.matchStarted = false;
    stopStepSounds();
    stopRollback();
}
