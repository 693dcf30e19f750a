// The yardstick driver: one look ahead and to both sides each frame, no planning, no delay.
#include "baseline_seat.h"

#include "computer/sight.h"
#include "game/game_state.h"

namespace {

// Whether each player's yardstick pressed in its last frame: a press is released for a frame
// before the next. Reset by nothing; a held press simply ends on the next frame.
bool pressedLastFrame[2] = {false, false};

}  // namespace

PlayerCommand baselineCommand(int player) {
    PlayerCommand command = {};
    const PlayerState& p = gameState.players[player];
    const float x = p.trail.endX[p.trail.headIndex];
    const float z = p.trail.endZ[p.trail.headIndex];
    const bool wallNear = freeDistance(player, x, z, p.direction) < kBaselineTurnDistance;
    if (wallNear && !pressedLastFrame[player] && !gameState.paused) {
        const float left = freeDistance(player, x, z, turnedDirection(p.direction, true));
        const float right = freeDistance(player, x, z, turnedDirection(p.direction, false));
        command.turnLeft = left >= right;
        command.turnRight = left < right;
    }
    pressedLastFrame[player] = command.turnLeft || command.turnRight;
    return command;
}
