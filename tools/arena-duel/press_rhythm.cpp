// The yardstick bots' press rhythm.
#include "press_rhythm.h"

// Spaces a bot's presses with one counter, which rhythmAllows raises once per call up to the gap
// and rhythmPress sets back to 0.
bool rhythmAllows(PressRhythm& rhythm) {
    if (rhythm.framesSincePress < kRhythmGapFrames) ++rhythm.framesSincePress;
    return rhythm.framesSincePress >= kRhythmGapFrames;
}

PlayerCommand rhythmPress(PressRhythm& rhythm, bool left) {
    rhythm.framesSincePress = 0;
    PlayerCommand command = {};
    command.turnLeft = left;
    command.turnRight = !left;
    return command;
}
