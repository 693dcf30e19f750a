// Steering, movement and trail recording, written once over the table of the two players'
// differences.
#include "cycles/steering.h"

#include "cycles/camera.h"
#include "cycles/collision.h"
#include "devices/sound_slots.h"
#include "game/exact_trig.h"
#include "game/match_clock.h"
#include "game/player_command.h"
#include "platform/counter.h"

namespace {

constexpr float kRightAngle = 90.0f;

// The speed factor while cycles move; its sign is that of the movement formula's step.
constexpr float kMovingSpeedFactor = -kCycleSpeed;

// Where the two updates differ; everything else is shared.
struct PlayerRules {
    SoundId turnSound;
    bool measuresFrameDelta;  // player 1 times the frame; player 2 uses that time
};
constexpr PlayerRules kRules[2] = {
    {kTurnPlayerOne, true},
    {kTurnPlayerTwo, false},
};

bool turnControlDown(int player, TurnSide side) {
    const PlayerCommand& command = playerCommands[player];
    return side == TurnSide::Left ? command.turnLeft : command.turnRight;
}

bool anyoneCrashed() {
    return gameState.players[0].crashed || gameState.players[1].crashed;
}

// One press gives one turn however long it is held; a crash re-arms the latch every frame.
void turnControl(int player, TurnSide side) {
    PlayerState& p = gameState.players[player];
    bool& latch = side == TurnSide::Left ? p.turnLatchLeft : p.turnLatchRight;
    if (!turnControlDown(player, side) || anyoneCrashed()) {
        latch = true;
    } else if (latch) {
        latch = false;
        applyTurn(player, side);
    }
}

float speedFactor(int player) {
    if (!anyoneCrashed()) return kMovingSpeedFactor;
    // Deliberate: player 2 still moves once in the frame in which player 1's update flagged
    // player 1's crash, whatever player 2's own flag says. Both stand still from then on.
    if (player == 1 && gameState.players[0].crashed && gameState.secondCycleStepPending) {
        gameState.secondCycleStepPending = false;
        return kMovingSpeedFactor;
    }
    return 0.0f;
}

void updatePlayer(int player, CameraRig& camera, CycleBody& cycle) {
    float factor = 0.0f;
    if (gameState.paused) {
        // Keeps the counter base in step with real time, so the first unpaused frame measures
        // one frame and never the pause.
        if (kRules[player].measuresFrameDelta) gameState.lastFrameCounter = readFrameCounter();
    } else {
        factor = speedFactor(player);
        turnControl(player, TurnSide::Left);
        turnControl(player, TurnSide::Right);
        if (kRules[player].measuresFrameDelta) measureFrameDelta();
        updateZoom(player, playerCommands[player]);
        updateLook(player, camera, playerCommands[player]);
    }
    buildViewMatrix(player, camera);
    moveCycle(player, cycle, factor);
    runCollisionTests(player);
    placeEye(player, camera, cycle);
}

}  // namespace

void updatePlayerOne(CameraRig& camera, CycleBody& cycle) {
    updatePlayer(0, camera, cycle);
}

void updatePlayerTwo(CameraRig& camera, CycleBody& cycle) {
    updatePlayer(1, camera, cycle);
}

void applyTurn(int player, TurnSide side) {
    PlayerState& p = gameState.players[player];
    Trail& trail = p.trail;
    // A full trail has nowhere to store another corner: the turn is refused outright.
    if (trail.headIndex >= kTrailCapacity - 1) return;

    p.cycle.heading += side == TurnSide::Left ? -kRightAngle : kRightAngle;
    trail.endX[trail.headIndex] = p.cycle.x;
    trail.endZ[trail.headIndex] = p.cycle.z;
    trail.headIndex += 1;
    trail.startX[trail.headIndex] = p.cycle.x;
    trail.startZ[trail.headIndex] = p.cycle.z;
    p.direction = (p.direction + (side == TurnSide::Left ? 3 : 1)) % 4;
    if (p.snapCamera) p.camera.yaw = snapYaw(player, p.direction);
    playSound(gameState.soundSlots[kRules[player].turnSound], kPlayOnce);
}

void measureFrameDelta() {
    if (matchClock.fixedStep) {
        gameState.frameDelta = kStepSeconds;
        gameState.lastFrameCounter = matchClock.step;
        return;
    }
    const std::int64_t now = platform::readCounter();
    const double seconds = static_cast<double>(now - gameState.lastFrameCounter) /
                           static_cast<double>(gameState.counterFrequency);
    gameState.frameDelta = static_cast<float>(seconds);
    gameState.lastFrameCounter = now;
}

void moveCycle(int player, CycleBody& cycle, float speedFactor) {
    const float step = gameState.frameDelta * speedFactor;
    const SineCosine heading = exactSinCos(cycle.heading * kRadiansPerDegree);
    cycle.x = static_cast<float>(cycle.x + (-heading.sine) * step);
    cycle.z = static_cast<float>(cycle.z + heading.cosine * step);
    cycle.y = kCycleHeight;
    Trail& trail = gameState.players[player].trail;
    trail.endX[trail.headIndex] = cycle.x;
    trail.endZ[trail.headIndex] = cycle.z;
}
