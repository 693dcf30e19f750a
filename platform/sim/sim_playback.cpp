// The model platform watches no replay in a window: a scenario is its replay, read by arena-sim
// line by line. Its playback is never started, so every answer is that of a run not watching.
#include "platform/replay_playback.h"

namespace platform {

void startPlayback(const PlaybackStart&) {}
void stopPlayback() {}
void closePlayback() {}
void queuePlaybackPass(PlaybackPass) {}

std::size_t queuedPlaybackPasses() {
    return 0;
}

bool playbackLagging() {
    return false;
}

bool playbackPaused() {
    return false;
}

bool playbackOver() {
    return false;
}

std::int64_t playbackPassesBegun() {
    return 0;
}

bool takeOverAsked() {
    return false;
}

void takeOverPlayback() {}
void catchUpPlayback(std::int64_t) {}

bool playbackCatchingUp() {
    return false;
}

bool passHeld() {
    return false;
}

}  // namespace platform
