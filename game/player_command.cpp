// The frame's player commands.
#include "game/player_command.h"

PlayerCommand playerCommands[2] = {};
