// Comparing and predicting step inputs; the camera modes' distances.
#include "net/step_input.h"

#include <bit>

#include "game/game_state.h"

namespace {

// Each mode's camera distance magnitude, by its mode number (kCameraKept has none).
constexpr float kModeDistance[] = {0.0f, kFirstPersonDistance, kThirdPersonDistance,
                                   kSkyCamDistance};

}  // namespace

float cameraModeDistance(int player, std::uint8_t mode) {
    return kCameraDistanceSign[player] * kModeDistance[mode & kCameraModeMask];
}

bool sameInput(const StepInput& a, const StepInput& b) {
    const PlayerCommand& x = a.command;
    const PlayerCommand& y = b.command;
    // Bit for bit: a look input of -0.0 and 0.0 are different inputs to the camera's sums.
    return x.turnLeft == y.turnLeft && x.turnRight == y.turnRight && x.zoom == y.zoom &&
           std::bit_cast<std::uint32_t>(x.lookYaw) == std::bit_cast<std::uint32_t>(y.lookYaw) &&
           std::bit_cast<std::uint32_t>(x.lookPitch) == std::bit_cast<std::uint32_t>(y.lookPitch) &&
           a.pause == b.pause && a.camera == b.camera;
}

StepInput predictInput(const StepInput* last) {
    if (last == nullptr) return StepInput{};
    StepInput predicted = *last;
    predicted.pause = false;
    predicted.camera = kCameraKept;
    return predicted;
}
