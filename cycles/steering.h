// Each player's per-frame update: turn controls, frame timing, camera, movement, trail
// recording and the crash tests, in one fixed order.
#pragma once
#include "game/game_state.h"

// Cycle speed in world units per second.
inline constexpr float kCycleSpeed = 300.0f;

// A cycle's height above the arena's origin plane during a round.
inline constexpr float kCycleHeight = 10.0f;

// Player 1's update. Measures frameDelta, which player 2's update then uses. Runs every frame;
// while paused it moves nothing and reads no control.
void updatePlayerOne(CameraRig& camera, CycleBody& cycle);

// Player 2's update: the same as player 1's, using its frameDelta, with player 2's controls,
// one more step in the frame of player 1's crash, and the crossing test of the open segments.
void updatePlayerTwo(CameraRig& camera, CycleBody& cycle);

enum class TurnSide { Left, Right };

// Turns player `player` by a right angle: the open segment is closed at the cycle, the next one
// starts there, the direction and heading change, the yaw snaps (when set) and the turn sound
// starts. Refused when the trail is full: nothing changes.
void applyTurn(int player, TurnSide side);

// Sets frameDelta to the time since lastFrameCounter and moves lastFrameCounter to now; in an
// online match frameDelta is always one step.
void measureFrameDelta();

// Moves the cycle by frameDelta x speedFactor along its heading and puts the trail's head there.
void moveCycle(int player, CycleBody& cycle, float speedFactor);
