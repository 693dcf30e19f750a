// What one player gives one step of an online match: the command its seat read, whether the
// pause key was pressed in it, and a camera choice made in it. The record both machines exchange
// and the rollback replays.
#pragma once
#include <cstdint>

#include "game/player_command.h"

// A camera choice, as StepInput::camera holds it: the mode in the low two bits (kCameraKept: the
// mode stays), and whether and how the snap camera changes in the next two.
inline constexpr std::uint8_t kCameraKept = 0;
inline constexpr std::uint8_t kCameraFirstPerson = 1;
inline constexpr std::uint8_t kCameraThirdPerson = 2;
inline constexpr std::uint8_t kCameraSkyCam = 3;
inline constexpr std::uint8_t kCameraModeMask = 3;
inline constexpr std::uint8_t kCameraSnapChanged =
    4;  // the snap camera is set as kCameraSnapOn says
inline constexpr std::uint8_t kCameraSnapOn = 8;
inline constexpr std::uint8_t kCameraChoiceBits = 15;  // every bit a choice may have

struct StepInput {
    PlayerCommand command;
    bool pause;           // the pause key went down in this step: the match pauses or resumes at it
    std::uint8_t camera;  // the camera choice made in this step; kCameraKept: none
};

// Player `player`'s cameraDistance in camera mode `mode` (kCameraFirstPerson to kCameraSkyCam):
// the mode's distance, negative for player 1.
float cameraModeDistance(int player, std::uint8_t mode);

// Whether two inputs drive a step alike (floats compared bit for bit).
bool sameInput(const StepInput& a, const StepInput& b);

// The input assumed for a step whose real input has not arrived: the last one known, without its
// pause press and camera choice (each happens once). `last` null: no input is known yet, an idle
// one.
StepInput predictInput(const StepInput* last);
