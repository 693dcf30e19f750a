// How the window's client area is shared by the views: split between both players (upper player
// 1, lower player 2), or given whole to one player's view (an online match, where each machine
// shows its own player).
#pragma once
#include <cstdint>

// Both views share the window.
inline constexpr int kBothViews = -1;

struct ViewLayout {
    int onlyView;               // the one view drawn across the client area, or kBothViews
    std::int32_t clientHeight;  // the client area's height in pixels, as last sized
};

// The layout. Both views from program start; clientHeight is set with every client size, onlyView
// by the online play when a match starts and ends. Read by the drawing.
extern ViewLayout viewLayout;

// The height in pixels of each drawn view: half the client (truncated) when split, all of it
// when one view has it.
std::int32_t viewHeight();
