// The game record's start values and the reset of a round.
#include "game/game_state.h"

#include "game/match_clock.h"

namespace {

// Supplies the game record's values at program start and puts both players back in place for a
// round. initialGameState builds a whole record, which fills the global gameState; resetRound
// changes that global in place and leaves alone what it does not assign, such as pointsToWin and
// the camera distances. The record starts with newRoundRequested set, and resetRound clears it.
constexpr float kWallHeightInPlay = 13.0f;
constexpr float kExplosionStartHalfWidth = 4.0f;
// Ten degrees of pitch as float32 radians (the round-start yaw is kRoundStartYaw).
constexpr float kRoundStartPitch = 0.17453292f;

constexpr CycleBody kPlayerOneStart = {-20.0f, 0.0f, 1000.0f, 0.0f, 0.0f, 0.0f};
constexpr CycleBody kPlayerTwoStart = {20.0f, 0.0f, -1000.0f, 0.0f, 180.0f, 0.0f};

}  // namespace

GameState gameState = initialGameState();

GameState initialGameState() {
    // The braces clear the record first, so only values that differ from that need setting below.
    GameState state{};
    for (PlayerState& player : state.players) {
        player.explosionTop = kExplosionBottom;
        player.explosionHalfWidth = kExplosionStartHalfWidth;
        player.fieldOfView = kWidestFieldOfView;
        player.snapCamera = true;
        player.turnLatchLeft = true;
        player.turnLatchRight = true;
    }
    state.players[0].direction = 0;
    state.players[1].direction = 2;
    // The distances have opposite signs because the players start facing opposite ways, directions
    // 0 and 2.
    state.players[0].cameraDistance = -kThirdPersonDistance;
    state.players[1].cameraDistance = kThirdPersonDistance;
    state.pointsToWin = 5;
    state.paused = true;
    state.newRoundRequested = true;
    state.roundOpen = true;
    state.winnerVisible = true;
    state.jinglePending = true;
    state.secondCycleStepPending = true;
    state.farPlane = 100000;
    return state;
}

void resetRound() {
    GameState& g = gameState;
    PlayerState& one = g.players[0];
    PlayerState& two = g.players[1];

    // Read anew so that time measured from lastFrameCounter starts at this reset.
    g.lastFrameCounter = readFrameCounter();
    one.cycle = kPlayerOneStart;
    two.cycle = kPlayerTwoStart;
    for (PlayerState& player : g.players) {
        // Needs the start positions assigned above: player one's trail begins at x -20, z 1000.
        // Index 0 restarts the trail without clearing its older points.
        player.trail.headIndex = 0;
        player.trail.startX[0] = player.cycle.x;
        player.trail.startZ[0] = player.cycle.z;
    }
    one.crashed = false;
    two.crashed = false;
    one.direction = 0;
    two.direction = 2;
    one.camera.yaw = kRoundStartYaw;
    two.camera.yaw = kRoundStartYaw;
    // Both yaws are equal, but the pitches are mirrored, about -0.175 and 0.175 radians.
    one.camera.pitch = -kRoundStartPitch;
    two.camera.pitch = kRoundStartPitch;
    g.newRoundRequested = false;
    g.roundOpen = true;
    for (PlayerState& player : g.players) player.timeSinceCrash = 0.0f;
    for (PlayerState& player : g.players) player.wallHeight = kWallHeightInPlay;
    for (PlayerState& player : g.players) {
        player.explosionHalfWidth = kExplosionStartHalfWidth;
        player.explosionTop = kExplosionBottom;
    }
    one.hasWon = false;
    two.hasWon = false;
    g.winnerBlinkTimer = 0.0f;
    g.winnerVisible = true;
    g.secondCycleStepPending = true;
    g.jinglePending = true;
}
