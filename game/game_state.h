// The game's one record: options, both players' cycles, cameras and trails, the round and
// match flags and timers, frame timing and the viewport size; and the reset of a round.
#pragma once
#include <cstdint>
#include "devices/sound_slots.h"
#include "game/world.h"

// Travel direction of a cycle: 0 toward -z, 1 toward +x, 2 toward +z, 3 toward -x. A left
// turn subtracts 1, a right turn adds 1, modulo 4.
using Direction = std::int32_t;

// Entries in each trail array; a round holds at most kTrailCapacity - 1 turns per player.
inline constexpr std::int32_t kTrailCapacity = 1000;

// Camera modes as cameraDistance magnitudes. Player 1 stores them negative, player 2 positive
// (its view is turned half round first): kCameraDistanceSign gives each player's sign.
inline constexpr float kFirstPersonDistance = 0.0f;
inline constexpr float kThirdPersonDistance = 100.0f;
inline constexpr float kSkyCamDistance = 500.0f;
inline constexpr float kCameraDistanceSign[2] = {-1.0f, 1.0f};

// The widest (unzoomed) vertical field of view, degrees.
inline constexpr float kWidestFieldOfView = 50.0f;

// A cycle's placement: position in world units, heading in degrees (0 travels toward -z, 90
// toward +x, never wrapped). pitch and roll stay 0.
struct CycleBody {
    float x, y, z;
    float pitch;
    float heading;
    float roll;
};

// A camera: the camera point in world units and its rotations in radians (yaw never wrapped).
struct CameraRig {
    float x, y, z;
    float pitch;
    float yaw;
    float roll;
};

// The wall behind a cycle: segment i runs from (startX[i], startZ[i]) to (endX[i], endZ[i]).
// Segment headIndex is open and ends at the cycle; even segments run along z, odd along x.
// Entries above headIndex keep stale values from earlier rounds and are never read.
struct Trail {
    float startX[kTrailCapacity];
    float startZ[kTrailCapacity];
    float endX[kTrailCapacity];
    float endZ[kTrailCapacity];
    std::int32_t headIndex;
};

struct PlayerState {
    // The round: resetRound sets them, the steering, collisions and round flow move them.
    CycleBody cycle;
    CameraRig camera;      // angles reset by resetRound, the point placed every frame
    float viewMatrix[16];  // camera rotation, column order as glMultMatrixf reads it; every frame
    Direction direction;
    Trail trail;
    bool crashed;              // hit a wall this round; set by collision, cleared by resetRound
    bool hasWon;               // score reached pointsToWin; only resetRound clears it
    float timeSinceCrash;      // seconds since crashed was set, unpaused time only
    float wallHeight;          // top edge of this player's trail walls (y); sinks after a crash
    float explosionTop;        // top edge of the crash billboard (y), above kExplosionBottom
    float explosionHalfWidth;  // the billboard shows while this is below 150

    // The match: counted by the round flow, cleared when a won match restarts.
    std::int32_t score;  // points in the current match

    // The player's own settings, kept across rounds and matches: menu, zoom and the controls.
    float fieldOfView;     // vertical field of view, degrees, about 5..50
    float cameraDistance;  // camera mode: 0 first person, magnitude 100 third, 500 sky cam
    bool snapCamera;       // a turn snaps the yaw to the new direction
    bool turnLatchLeft;    // left-turn control was up since the last left turn
    bool turnLatchRight;   // likewise for the right-turn control
};

struct GameState {
    PlayerState players[2];  // [0] player 1: upper view, mouse; [1] player 2: lower, joystick

    // Options, set by the menu and kept for the run.
    std::int32_t pointsToWin;  // 3, 5 or 10
    bool darkness;             // fog on for the frame

    // The round and the match: the round flow and resetRound write them; Esc pauses.
    bool paused;
    bool newRoundRequested;       // the next updateMatch resets the round
    bool roundOpen;               // the round's crash has not been scored yet
    bool winnerVisible;           // blink phase of the winner sign
    float winnerBlinkTimer;       // thirds of a second since the match was won
    bool jinglePending;           // the match-end jingle has not started in this match
    bool secondCycleStepPending;  // player 2 may still move once in the frame of player 1's crash

    // Frame timing: the counter's frequency from start-up, the rest every unpaused frame.
    float frameDelta;               // seconds between the last two unpaused frames
    std::int64_t lastFrameCounter;  // counter ticks at the last frame
    std::int64_t counterFrequency;  // counter ticks per second

    // The window: written by the shell's window procedure at start-up and on each resize.
    std::uint32_t farPlane;           // far clipping distance of both views
    std::int32_t viewportWidth;       // client width in pixels = width of each view
    std::int32_t viewportHalfHeight;  // client height / 2, truncated = height of each view

    // The sounds: loaded once at start-up.
    std::int32_t soundSlots[kSoundRoleCount];  // slot of each SoundId, kNoSound when not loaded
};

// The game record. Holds its start values from program start; resetRound sets the per-round
// fields, the menu the options. Written by game/, cycles/ and the shell's window procedure;
// read by render/.
extern GameState gameState;

// The start values of a fresh program: the game is paused and the first frame resets the round.
GameState initialGameState();

// Starts a new round: cycles, trails, crash flags, cameras' angles, timers and round flags take
// their round-start values. Scores, options, zoom and the turn latches are kept.
void resetRound();
