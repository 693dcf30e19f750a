// What one player gives one step of an online match: the command its seat read, and whether the
// pause key was pressed in it. The record both machines exchange and the rollback replays.
#pragma once
#include "game/player_command.h"

struct StepInput {
    PlayerCommand command;
    bool pause;  // the pause key went down in this step: the match pauses or resumes at it
};

// Whether two inputs drive a step alike (floats compared bit for bit).
bool sameInput(const StepInput& a, const StepInput& b);

// The input assumed for a step whose real input has not arrived: the last one known, without its
// pause press (a press happens once). `last` null: no input is known yet, an idle one.
StepInput predictInput(const StepInput* last);
