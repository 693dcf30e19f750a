// The shell's one record: the rendering context's presence, the pause key's cursor state and
// the frame-rate counters.
#pragma once
#include <cstdint>

#include "platform/cursor.h"

struct ShellState {
    bool renderContext;           // a rendering context exists: frames run exactly while true
    bool palette;                 // a palette was made for the pixel format (never on true colour)
    bool drawing;                 // frames draw; off in arena-sim without --render
    std::int32_t cursorReleased;  // 1: paused, cursor shown and free; 0: hidden and confined
    platform::ScreenRect cursorClip;  // where the cursor is confined while playing
    std::int32_t fpsFrameCount;       // frames rendered since fpsWindowStart
    std::int64_t fpsWindowStart;      // counter value at the start of the measuring window
    bool playStarted;            // play has run since the game started (or came back from a replay)
    bool watchedReplayOver;      // a watched replay has played to its end: Esc leaves it
    bool localGameWanted;        // Esc asked to leave the ended replay for a fresh local game
    std::int32_t refusedPoints;  // the points choice last refused (a score reached it), or 0
};

// The shell record. Set at program start (cursorReleased 1, the rest zero; `drawing` chosen by
// the program's entry); written by the start-up, the window procedure and the main loop;
// `playStarted` by the menu bar's line, which watches for play, and the replay watching;
// `watchedReplayOver` by the main loop, `localGameWanted` by the window procedure's Esc and the
// main loop, which carries it out; `refusedPoints` by the window procedure.
extern ShellState shellState;
