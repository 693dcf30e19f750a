// Shaking a player's pad at the moment of the crash.
#include "app/pad_rumble.h"

#include "devices/input_devices.h"
#include "game/game_state.h"

namespace {

// Each player's crash flag as the previous frame left it. False at program start; written only
// by rumbleNewCrashes.
bool crashedBefore[2] = {false, false};

}  // namespace

void rumbleNewCrashes() {
    for (int player = 0; player < 2; ++player) {
        const bool crashed = gameState.players[player].crashed;
        if (crashed && !crashedBefore[player]) rumblePlayerPad(player);
        crashedBefore[player] = crashed;
    }
}

struct PadRumblePart {
    bool crashedBefore[2];
};

std::shared_ptr<const PadRumblePart> savePadRumblePart() {
    return std::make_shared<const PadRumblePart>(
        PadRumblePart{{crashedBefore[0], crashedBefore[1]}});
}

void restorePadRumblePart(const PadRumblePart& part) {
    crashedBefore[0] = part.crashedBefore[0];
    crashedBefore[1] = part.crashedBefore[1];
}
