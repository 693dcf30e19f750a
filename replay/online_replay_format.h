// The online replay's format, shared by its recorder and its reader: JSON Lines in the replay
// folder, like a run's replay. The header says which match it was; every further line holds
// both players' inputs of one or more steps alike; the closing summary says how it ended.
//
//   {"header":{"online":{"version":1,"player":1,"pointsToWin":3,...}}}
//   {"inputs":[{"right":true},{"yaw":-0.5}],"repeat":12}
//   {"summary":{"steps":2400,"seconds":20.000,"score":[1,3],"end":"..."}}
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "devices/sound_slots.h"
#include "game/match_clock.h"
#include "net/online_session.h"
#include "net/step_input.h"

// The online replay format's version, written in its header.
inline constexpr std::int64_t kOnlineReplayVersion = 1;

// The most steps an online replay may hold: a week of play. A longer one is refused, not
// played for days.
inline constexpr std::int64_t kMostReplaySteps = std::int64_t{7} * 24 * 3600 * kStepsPerSecond;

// A header's localPlayer of a match the recording machine watched ("player":0).
inline constexpr std::int32_t kWatcherReplay = -1;

// What the header says: the match as it started.
struct OnlineReplayHeader {
    std::int32_t localPlayer;  // the recording machine's player: 0 host, 1 joiner, kWatcherReplay
    OnlineSettings settings;   // the host's
    std::int32_t soundSteps[kSoundRoleCount];  // each sound role's single play length, steps
    std::uint64_t fingerprint;                 // the recording build's logic fingerprint
    std::string started;                       // when the match began, UTC, ISO 8601
};

// One step line: both players' inputs of `repeat` steps alike.
struct OnlineStepLine {
    StepInput inputs[2];
    std::int64_t repeat;  // 1 to kMostReplaySteps
};

// Calls visit(name, field) for every field of `input`, in the line's order: the one list the
// recorder writes and the reader reads. A field at its zero value (false, 0, +0.0) is left out
// of the line.
template <typename Input, typename Visit>
void eachInputField(Input& input, Visit&& visit) {
    static_assert(std::is_same_v<std::remove_const_t<Input>, StepInput>);
    visit("left", input.command.turnLeft);
    visit("right", input.command.turnRight);
    visit("yaw", input.command.lookYaw);
    visit("pitch", input.command.lookPitch);
    visit("zoom", input.command.zoom);
    visit("pause", input.pause);
    visit("camera", input.camera);
}
