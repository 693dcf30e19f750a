// Each player's camera: look and zoom controls, pitch limits by camera mode, the view matrix,
// the camera point 30 units ahead of the cycle, and the yaw a turn snaps to.
#pragma once
#include "game/game_state.h"

// Yaw and pitch steps the player asks for this frame, in look-input units, before scaling by
// time: updateLook turns by each divided by the player's look divisor, per second.
struct LookInput {
    float yaw;
    float pitch;
};

// The look controls of player `player` (0 or 1) from this frame's snapshots.
LookInput readLookInput(int player);

// Narrows (control held) or widens back to exactly 50 (released) the field of view, at 50
// degrees per second.
void updateZoom(int player);

// Turns the camera by the look input, scaled by frameDelta, within the mode's pitch limits.
void updateLook(int player, CameraRig& camera, LookInput input);

// Rebuilds players[player].viewMatrix from the camera's angles.
void buildViewMatrix(int player, const CameraRig& camera);

// Puts the camera point 30 units ahead of the cycle along its direction, at the cycle's height.
void placeEye(int player, CameraRig& camera, const CycleBody& cycle);

// The yaw (radians) a turn to `direction` snaps player `player`'s camera to.
float snapYaw(int player, Direction direction);
