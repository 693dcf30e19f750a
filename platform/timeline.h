// The timeline along the bottom of the window while a replay is watched: the game says what it
// shows (a plain record, as the menu bar's), the platform draws it over the frame with the menu
// bar and hands back what was asked of it: a place clicked or dragged to, or a key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A mark on the timeline: a round's end, and its score.
struct TimelineMark {
    std::int64_t position;  // where on the timeline
    std::string text;       // shown above it, e.g. "2-1"
};

// What the timeline shows. Positions count from 0 (the replay's start) to `length` (its end).
struct Timeline {
    std::int64_t length;    // the replay's end, or as far as it is known yet
    bool lengthKnown;       // false: the replay may go on past `length` (drawn open-ended)
    std::int64_t position;  // where the watching is
    std::string time;       // the watching's time and the replay's length, e.g. "1:05 / 10:00"
    std::string keys;       // the keys' line
    std::vector<TimelineMark> marks;
};

// What was asked of the timeline.
enum class TimelineAsk : std::uint8_t {
    None,
    SeekTo,    // a place on the bar was clicked or dragged to: `position`
    Back,      // the left arrow: some seconds back
    Forward,   // the right arrow (while the watching plays): some seconds on
    Start,     // Home
    End,       // End
    TakeOver,  // T: the moment becomes live play
};
struct TimelineRequest {
    TimelineAsk ask;
    std::int64_t position;  // SeekTo only
};

// Shows `timeline` over every frame from now, in place of the one shown; its keys and the bar
// take requests while it is shown.
void showTimeline(const Timeline& timeline);

// Takes the timeline away.
void hideTimeline();

// The latest request since the previous call; None when there was none (or no timeline shown).
TimelineRequest takeTimelineRequest();

}  // namespace platform
