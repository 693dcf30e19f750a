// A scripted online match for the tests: the game's logic on the scripted platform with the
// nine sounds loaded, both players' inputs from a fixed script, and one machine's rollback.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "net/rollback.h"

// Single play lengths of the nine roles in steps, as the match's sound model counts them.
inline constexpr std::int32_t kScriptLengths[kSoundRoleCount] = {12, 90, 30, 60, 12,
                                                                 90, 30, 60, 240};

// Sets up the game as an online match starts (start values, three points to win, the sound
// model) and starts `session` with `localPlayer`'s seat on this machine.
void startScriptedMatch(RollbackSession& session, int localPlayer,
                        FinalStateSink finalState = nullptr);

// Ends the match the way the game does: the sound model off, the clock measured again.
void stopScriptedMatch();

// Player `player`'s input in step `step` of the script (arena-net's scripted players): player 1
// resumes the match at step 0 and pauses it once in the middle.
StepInput scriptedInput(int player, std::int64_t step);

// The state hash after every step of one machine's match, and how its rollback went.
struct MatchRun {
    std::vector<std::uint64_t> trace;  // [k]: the hash of the final state after step k
    std::uint64_t finalHash = 0;
    std::int32_t scores[2] = {0, 0};
    RollbackStats stats{};
    std::int64_t frames = 0;
    std::int64_t lateLocalSteps = 0;  // frames whose own input was not yet in the state drawn
};

// The other player's input of step s arrives in the frame of step s + delay(s) (never before an
// earlier step's: the transport delivers in order).
using ArrivalDelay = std::int64_t (*)(std::int64_t step);

// Plays `steps` steps of the script on the machine of `localPlayer`, one frame per step, the
// local input applied in its own frame and the other's arriving after `delay`.
MatchRun playScriptedMatch(int localPlayer, std::int64_t steps, ArrivalDelay delay);

// The session record, too big for a stack frame.
std::unique_ptr<RollbackSession> newSession();
