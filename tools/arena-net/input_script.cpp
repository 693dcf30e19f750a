// The scripted players.
#include "input_script.h"

namespace {

// A fixed scramble of (player, step): the script's dice, the same in every run.
std::uint32_t scramble(int player, std::int64_t step) {
    std::uint64_t x = static_cast<std::uint64_t>(step) * 0x9E3779B97F4A7C15ull +
                      static_cast<std::uint64_t>(player) * 77u;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return static_cast<std::uint32_t>(x);
}

// In each stretch of this many steps a player may hold a turn for a few steps.
constexpr std::int64_t kTurnStretch = 40;
constexpr std::int64_t kTurnHold = 5;
// Zoom is held for one stretch of this many steps in five, a different one for each player.
constexpr std::int64_t kZoomStretch = 300;
constexpr std::int64_t kZoomCycle = 5;
// Steps a mid-match pause lasts.
constexpr std::int64_t kPauseLength = 150;

// Each player picks a camera every this many steps, the two half a stretch apart.
constexpr std::int64_t kCameraStretch = 700;

}  // namespace

std::uint8_t cameraPick(int player, std::int64_t step) {
    const std::int64_t shifted = step - player * (kCameraStretch / 2);
    if (shifted <= 0 || shifted % kCameraStretch != 0) return kCameraKept;
    const std::int64_t pick = shifted / kCameraStretch;
    const std::uint8_t mode = static_cast<std::uint8_t>(kCameraFirstPerson + pick % 3);
    const std::uint8_t snap = pick % 2 == 0 ? kCameraSnapOn : 0;
    return static_cast<std::uint8_t>(mode | kCameraSnapChanged | snap);
}

StepInput scriptedInput(const InputScript& script, int player, std::int64_t step) {
    StepInput input{};
    const bool turns = player == 0 || script.straightAfter < 0 || step < script.straightAfter;
    const std::uint32_t dice = scramble(player, step / kTurnStretch);
    const std::int64_t turnAt = dice % (kTurnStretch - kTurnHold);
    const std::int64_t within = step % kTurnStretch;
    if (turns && (dice >> 8) % 3 != 0 && within >= turnAt && within < turnAt + kTurnHold) {
        if ((dice >> 12) & 1) {
            input.command.turnLeft = true;
        } else {
            input.command.turnRight = true;
        }
    }
    const std::uint32_t look = scramble(player + 2, step);
    if (look % 7 == 0) input.command.lookYaw = static_cast<float>(look % 21) - 10.0f;
    if (look % 11 == 0) input.command.lookPitch = static_cast<float>(look % 9) - 4.0f;
    input.command.zoom = (step / kZoomStretch) % kZoomCycle == player + 1;
    if (player == 0) {
        const std::int64_t pause = script.pauseStep;
        input.pause = step == script.resumeStep ||
                      (pause >= 0 && (step == pause || step == pause + kPauseLength));
    }
    return input;
}
