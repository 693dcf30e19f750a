// One pass of the main loop: at most one message, then a frame while the rendering context
// exists, with the frame-rate caption every 16 frames.
#pragma once
#include <cstdint>
#include <memory>

// What one pass did.
struct PassOutcome {
    bool quit;              // the quit message was taken: leave the loop
    std::int32_t exitCode;  // the quit message's code (quit only)
    bool rendered;          // runFrame ran in this pass
    bool held;              // a held pass of a watched replay: drawn again, nothing run
};

// Takes in what the window system delivered, handles at most one message (Quit ends the loop
// at once, with no frame), then, while the rendering context exists, runs a frame, presents it
// and counts it for the caption. Never waits. A held pass (a watched replay paused or over)
// only draws the state again.
PassOutcome mainLoopPass();

// The main loop's frames still to draw, for a whole-program snapshot of a watched run.
struct MainLoopPart;

// A copy of it as it stands now.
std::shared_ptr<const MainLoopPart> saveMainLoopPart();

// Makes `part` the state again.
void restoreMainLoopPart(const MainLoopPart& part);
