// What a player asks of its cycle in one frame: the one record through which people, computer
// players, recordings and remote players all drive a cycle.
#pragma once

// One player's controls for one frame, as the player update reads them.
struct PlayerCommand {
    bool turnLeft;    // the turn-left control is held
    bool turnRight;   // the turn-right control is held
    float lookYaw;    // yaw input, look-input units (turned by 1/divisor radians per second each)
    float lookPitch;  // pitch input, look-input units
    bool zoom;        // the zoom control is held
};

// This frame's command of each player ([0] player 1, [1] player 2). All zero at program start;
// written once per frame by the seats right after the input polls, read by the player updates
// of the same frame.
extern PlayerCommand playerCommands[2];
