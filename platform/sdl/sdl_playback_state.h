// The SDL platform's pass clock and its watched replay's playback: shared by the pass boundary,
// which owns them, and the recorded answers it gives in place of the devices.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/replay_playback.h"

namespace platform::sdl {

// The counter reading of the current pass. Taken at the game's first read (start-up), then at
// the start of every pass; read by readCounter.
struct PassClock {
    bool taken = false;
    std::int64_t reading = 0;
    // Added to the live counter: after a take-over the counter goes on from the replay's
    // reading. 0 otherwise.
    std::int64_t offset = 0;
};

// Where the playback stands in the watched replay: its queued lines, the line playing, the
// passes begun.
struct PlaybackPlace {
    bool closed = false;  // the game queued the last line
    std::deque<platform::PlaybackPass> queue;
    platform::PlaybackPass current{};  // the line the current pass comes from
    std::int64_t passesLeft = 0;       // further passes of `current` still to run
    bool playing = false;              // the current pass comes from the replay
    std::size_t nextAnswer = 0;        // the current pass's next sound status answer
    std::int64_t begun = 0;            // replay passes begun
};

// The replay being watched. Set by startPlayback, cleared by stopPlayback; its queue is filled
// by the game between passes and emptied pass by pass by beginPass.
struct Playback {
    bool active = false;
    bool held = false;  // the current pass plays nothing: it only draws again
    platform::PlaybackStart start{};
    PlaybackPlace place;
    bool paced = false;  // the pace has its first anchor
    bool paused = false;
    bool stepWanted = false;      // the right arrow was pressed while paused
    bool takeOverWanted = false;  // T was pressed, not yet asked about
    std::int64_t catchUpTo = -1;  // a seek plays on unpaced and undrawn up to this many passes
    int speed = 1;
    // The pace: counter `counterAnchor` was due at live counter `liveAnchor`.
    std::int64_t counterAnchor = 0;
    std::uint64_t liveAnchor = 0;
    bool behind = false;          // the last pass began behind its recorded time
    std::uint64_t lastDrawn = 0;  // live counter when a frame was last let be drawn
};

// The pass clock and the playback. Defined by sdl_pass_boundary.cpp, which alone writes them.
extern PassClock passClock;
extern Playback playback;

}  // namespace platform::sdl
