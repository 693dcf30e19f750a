// Round and match flow: what a crash, a won match and a pause do to the round, the score and the
// sounds.
#include "game/match_flow.h"

#include <cmath>

#include "devices/sound_slots.h"
#include "game/game_state.h"

namespace {

constexpr float kBounceStart = 2.0f;         // seconds after a crash: walls sink, bounce may start
constexpr float kBounceEnd = 3.0f;           // the bounce is not started at or after this
constexpr float kRoundEnd = 5.0f;            // a new round is requested after this
constexpr float kBlinkRate = 3.0f;           // winnerBlinkTimer units per second
constexpr float kMatchRestart = 15.0f;       // blink units (5 s) until the next match
constexpr float kSinkingRate = 10.0f;        // wall height lost per second
constexpr float kExplosionLargest = 150.0f;  // half width at which the explosion is gone
constexpr float kExplosionGrowth = 500.0f;   // units per second, half width and top alike

// Volumes (percent) of a player's sounds in each camera mode.
struct ModeVolumes {
    float distance;  // cameraDistance magnitude of the mode
    std::int32_t engine, crash, bounce, turn;
};
constexpr ModeVolumes kModeVolumes[] = {
    {kFirstPersonDistance, 90, 100, 100, 100},
    {kThirdPersonDistance, 70, 80, 100, 80},
    {kSkyCamDistance, 50, 60, 70, 60},
};

// Each player's four sounds.
struct PlayerSounds {
    SoundId engine, crash, bounce, turn;
};
constexpr PlayerSounds kSounds[2] = {
    {kEnginePlayerOne, kCrashPlayerOne, kBouncePlayerOne, kTurnPlayerOne},
    {kEnginePlayerTwo, kCrashPlayerTwo, kBouncePlayerTwo, kTurnPlayerTwo},
};

std::int32_t slotOf(SoundId id) {
    return gameState.soundSlots[id];
}

void setVolumesForCameraMode(int player) {
    const float distance = gameState.players[player].cameraDistance;
    const PlayerSounds& sounds = kSounds[player];
    for (const ModeVolumes& mode : kModeVolumes) {
        // Exact comparisons: any other distance leaves the volumes as they are.
        if (distance != kCameraDistanceSign[player] * mode.distance) continue;
        setSoundVolume(slotOf(sounds.engine), mode.engine);
        setSoundVolume(slotOf(sounds.crash), mode.crash);
        setSoundVolume(slotOf(sounds.bounce), mode.bounce);
        setSoundVolume(slotOf(sounds.turn), mode.turn);
    }
}

void stopEngines() {
    stopSound(slotOf(kEnginePlayerOne));
    stopSound(slotOf(kEnginePlayerTwo));
}

void startEngines() {
    playSound(slotOf(kEnginePlayerOne), kPlayLooping);
    playSound(slotOf(kEnginePlayerTwo), kPlayLooping);
}

// A crash flagged in the last frame gives the opponent the point. Both crashes of one frame
// both score: the second test deliberately does not look at roundOpen again.
void scoreCrashes() {
    if (!gameState.roundOpen) return;
    for (int player = 0; player < 2; ++player) {
        if (!gameState.players[player].crashed) continue;
        gameState.players[1 - player].score += 1;
        stopEngines();
        gameState.roundOpen = false;
        playSound(slotOf(kSounds[player].crash), kPlayOnce);
    }
}

}  // namespace

void updateMatch() {
    GameState& g = gameState;
    setVolumesForCameraMode(0);
    setVolumesForCameraMode(1);
    scoreCrashes();
    for (PlayerState& player : g.players) {
        if (player.score == g.pointsToWin) player.hasWon = true;
    }
    if (g.newRoundRequested) {
        resetRound();
        startEngines();
    }
    if (g.paused) {
        stopEngines();
        stopSound(slotOf(kBouncePlayerOne));
        stopSound(slotOf(kBouncePlayerTwo));
    }
    // Restarts the engines after a pause; a sound that is not there reports no 0 status and is
    // never restarted.
    if (!g.players[0].crashed && !g.players[1].crashed && !g.paused &&
        soundStatus(slotOf(kEnginePlayerOne)) == 0 && soundStatus(slotOf(kEnginePlayerTwo)) == 0) {
        startEngines();
    }
}

void crashStep(int player) {
    PlayerState& p = gameState.players[player];
    if (!p.crashed || gameState.paused) return;
    p.timeSinceCrash += gameState.frameDelta;
    if (p.timeSinceCrash > kBounceStart) {
        const std::int32_t bounce = slotOf(kSounds[player].bounce);
        if (soundStatus(bounce) == 0 && p.timeSinceCrash < kBounceEnd) playSound(bounce, kPlayOnce);
        sinkWalls(player);
    }
    if (p.timeSinceCrash > kRoundEnd && !gameState.players[0].hasWon &&
        !gameState.players[1].hasWon) {
        gameState.newRoundRequested = true;
    }
}

void sinkWalls(int player) {
    float& height = gameState.players[player].wallHeight;
    height -= kSinkingRate * gameState.frameDelta;
    if (height < kFloorHeight) height = kFloorHeight;
}

bool explosionShown(int player) {
    const PlayerState& p = gameState.players[player];
    return p.crashed && p.explosionHalfWidth < kExplosionLargest;
}

void growExplosion(int player) {
    if (!explosionShown(player) || gameState.paused) return;
    PlayerState& p = gameState.players[player];
    p.explosionTop += kExplosionGrowth * gameState.frameDelta;
    p.explosionHalfWidth += kExplosionGrowth * gameState.frameDelta;
    // Deliberate: player 2's timer runs twice while its explosion grows; its walls sink, its
    // bounce plays and its round restarts about 0.29 s sooner than player 1's would.
    if (player == 1) p.timeSinceCrash += gameState.frameDelta;
}

void winnerStep() {
    GameState& g = gameState;
    if (g.jinglePending) {
        playSound(slotOf(kWinner), kPlayOnce);
        g.jinglePending = false;
    }
    // Not gated by pause: frameDelta keeps its last value, so the restart comes on schedule.
    g.winnerBlinkTimer += kBlinkRate * g.frameDelta;
    // Shown while the whole blink units are odd. Taken with fmod, not a conversion to int, so
    // that any elapsed time is safe (a machine resumed after a week of sleep, a scripted pass of
    // years); for every timer an int can hold the answer is the same.
    g.winnerVisible = std::fmod(g.winnerBlinkTimer, 2.0f) >= 1.0f;
    if (g.winnerBlinkTimer > kMatchRestart) startNewMatch();
}

void startNewMatch() {
    gameState.newRoundRequested = true;
    gameState.players[0].score = 0;
    gameState.players[1].score = 0;
}
