// Each player's camera: look and zoom controls, pitch limits by camera mode, the view matrix,
// the camera point 30 units ahead of the cycle, and the yaw a turn snaps to.
#pragma once
#include "game/game_state.h"
#include "game/player_command.h"

// The look divisor of each player: each unit of look input turns the view by 1/k radians per
// second.
inline constexpr float kLookDivisor[2] = {5.0f, 100.0f};

// Narrows (zoom held in the command) or widens back to exactly 50 (released) the field of view,
// at 50 degrees per second.
void updateZoom(int player, const PlayerCommand& command);

// Turns the camera by the command's look input, scaled by frameDelta, within the mode's pitch
// limits.
void updateLook(int player, CameraRig& camera, const PlayerCommand& command);

// Rebuilds players[player].viewMatrix from the camera's angles.
void buildViewMatrix(int player, const CameraRig& camera);

// Puts the camera point 30 units ahead of the cycle along its direction, at the cycle's height.
void placeEye(int player, CameraRig& camera, const CycleBody& cycle);

// The yaw (radians) a turn to `direction` snaps player `player`'s camera to.
float snapYaw(int player, Direction direction);
