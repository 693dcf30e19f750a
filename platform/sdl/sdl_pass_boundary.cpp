// The counter latched once a pass; what goes up recorded, or, when watching, the replay's passes
// given in place of the live ones at the recorded pace.
#include "platform/sdl/sdl_pass_boundary.h"

#include <SDL.h>

#include <cstring>
#include <deque>

#include "platform/pass_state.h"
#include "platform/replay_playback.h"
#include "platform/replay_recorder.h"
#include "platform/sdl/sdl_cursor.h"
#include "platform/sdl/sdl_playback_state.h"
#include "platform/sdl/sdl_sound_output.h"
#include "platform/sdl/sdl_window_state.h"

namespace platform::sdl {
PassClock passClock;
Playback playback;
}  // namespace platform::sdl

namespace {

using platform::sdl::passClock;
using platform::sdl::playback;

// Watching speeds the number keys choose.
constexpr int kSpeeds[] = {1, 2, 4};

// A watched pass this far behind its recorded time (seconds) may go undrawn, so that the replay
// catches up; but a frame is drawn at least this often (seconds) all the same.
constexpr double kBehindSeconds = 1.0 / 60.0;
constexpr double kLongestUndrawn = 1.0 / 30.0;

std::int64_t liveCounter() {
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

void takeFirstReading() {
    passClock.taken = true;
    if (playback.active) {
        passClock.reading = playback.start.counterStart;
        return;
    }
    passClock.offset = 0;
    passClock.reading = liveCounter();
    platform::recordCounterStart(passClock.reading,
                                 static_cast<std::int64_t>(SDL_GetPerformanceFrequency()));
}

// Pace from here: the current reading is due now.
void anchorPace() {
    playback.counterAnchor = passClock.reading;
    playback.liveAnchor = SDL_GetPerformanceCounter();
}

bool havePass() {
    return playback.place.passesLeft > 0 || !playback.place.queue.empty();
}

// The ticks of the next pass to come; havePass() must hold.
std::int64_t nextTicks() {
    return playback.place.passesLeft > 0 ? playback.place.current.ticks
                                         : playback.place.queue.front().ticks;
}

double liveSecondsSince(std::uint64_t then) {
    return static_cast<double>(SDL_GetPerformanceCounter() - then) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Seconds, in watching time, by which the pass with counter `counter` is late (< 0: early).
double lateness(std::int64_t counter) {
    const double recordedSeconds = static_cast<double>(counter - playback.counterAnchor) /
                                   static_cast<double>(playback.start.counterFrequency);
    return liveSecondsSince(playback.liveAnchor) * playback.speed - recordedSeconds;
}

bool aheadOfTime() {
    return lateness(passClock.reading + nextTicks()) < 0.0;
}

void beginReplayPass() {
    playback.place.nextAnswer = 0;
    playback.place.playing = havePass();
    if (!playback.place.playing) return;
    ++playback.place.begun;
    if (playback.place.passesLeft > 0) {
        --playback.place.passesLeft;
    } else {
        playback.place.current = std::move(playback.place.queue.front());
        playback.place.queue.pop_front();
        playback.place.passesLeft = playback.place.current.repeat - 1;
        for (const platform::Message& message : playback.place.current.messages) {
            // The window takes the recorded size, so that the views show as they were.
            if (message.kind == platform::MessageKind::Size) {
                platform::sdl::sizeClientArea(message.width, message.height);
            }
            platform::postMessage(message);
        }
    }
    passClock.reading += playback.place.current.ticks;
    if (playback.catchUpTo >= 0 && playback.place.begun >= playback.catchUpTo) {
        playback.catchUpTo = -1;
        platform::sdl::holdSoundOutput(playback.paused);
        anchorPace();
    }
    playback.behind = !playback.paused && lateness(passClock.reading) > kBehindSeconds;
    if (playback.stepWanted) {
        playback.stepWanted = false;
        anchorPace();
    }
}

}  // namespace

namespace platform {

void startPlayback(const PlaybackStart& start) {
    playback = sdl::Playback{};
    playback.active = true;
    playback.start = start;
    passClock.taken = false;
    sdl::applyCursorToWindow();
    sdl::sizeClientArea(start.clientWidth, start.clientHeight);
    postMessage({MessageKind::Size, 0, start.clientWidth, start.clientHeight});
}

void stopPlayback() {
    if (!playback.active) return;
    playback = sdl::Playback{};
    passClock.taken = false;
    sdl::applyCursorToWindow();
    sdl::holdSoundOutput(false);
    // The game's views take the window's own size again.
    Message size{MessageKind::Size, 0, 0, 0};
    sdl::clientSize(size.width, size.height);
    postMessage(size);
}

std::int64_t playbackPassesBegun() {
    return playback.place.begun;
}

bool takeOverAsked() {
    const bool asked = playback.takeOverWanted;
    playback.takeOverWanted = false;
    return asked;
}

void takeOverPlayback() {
    if (!playback.active) return;
    playback = sdl::Playback{};
    sdl::applyCursorToWindow();
    sdl::holdSoundOutput(false);
    passClock.offset = passClock.reading - liveCounter();
}

void closePlayback() {
    playback.place.closed = true;
}

bool playbackPaused() {
    return playback.active && playback.paused;
}

bool playbackOver() {
    return playback.active && playback.place.closed && !havePass();
}

bool passHeld() {
    return playback.held;
}

void queuePlaybackPass(PlaybackPass pass) {
    playback.place.queue.push_back(std::move(pass));
}

std::size_t queuedPlaybackPasses() {
    return playback.place.queue.size();
}

void catchUpPlayback(std::int64_t passes) {
    if (!playback.active) return;
    playback.catchUpTo = passes > playback.place.begun ? passes : -1;
    sdl::holdSoundOutput(playback.catchUpTo >= 0 || playback.paused);
}

bool playbackCatchingUp() {
    return playback.active && playback.catchUpTo >= 0;
}

bool playbackLagging() {
    if (!playback.active) return false;
    if (playbackCatchingUp()) return true;
    if (playback.behind && liveSecondsSince(playback.lastDrawn) < kLongestUndrawn) return true;
    playback.lastDrawn = SDL_GetPerformanceCounter();
    return false;
}

// The window's: the pass clock, where the playback stands in the watched replay and what the
// sound voices play. The watcher's own choices (the pause, the speed) are not the replay's and
// stay as they are.
struct PassStatePart {
    sdl::PassClock clock;
    sdl::PlaybackPlace place;
    std::vector<sdl::VoiceSettings> voices;  // so that no sound of the passes after it plays on
};

std::shared_ptr<const PassStatePart> savePassStatePart() {
    return std::make_shared<const PassStatePart>(
        PassStatePart{passClock, playback.place, sdl::saveSoundVoices()});
}

void restorePassStatePart(const PassStatePart& part) {
    passClock = part.clock;
    playback.place = part.place;
    sdl::restoreSoundVoices(part.voices);
    playback.held = false;
    playback.behind = false;
    anchorPace();
}

}  // namespace platform

namespace platform::sdl {

void beginPass(bool held) {
    playback.held = held;
    if (held) return;
    if (!passClock.taken) takeFirstReading();
    if (playback.active) {
        beginReplayPass();
        return;
    }
    // Deliberate: the counter is read once a pass, so every reading in a pass agrees (as in the
    // scenario runner) and a replay needs one number a pass to give the game the same times.
    const std::int64_t now = liveCounter() + passClock.offset;
    const std::int64_t ticks = now - passClock.reading;
    passClock.reading = now;
    recordPassStart(ticks);
}

bool passHeldBack() {
    if (platform::playbackCatchingUp()) return platform::playbackOver();
    return playback.active && (playback.paused || platform::playbackOver());
}

bool passMustWait() {
    // Without its window the game is on its way out: nothing holds it.
    if (!playback.active || messagesWaiting() || !gameWindow()) return false;
    if (!playback.paced) {
        passCounter();
        anchorPace();
        playback.paced = true;
    }
    // A seek asked past the replay's end stops at it.
    if (platform::playbackOver()) playback.catchUpTo = -1;
    if (!havePass()) return true;
    if (platform::playbackCatchingUp()) return false;
    if (playback.paused) return !playback.stepWanted;
    return aheadOfTime();
}

std::int64_t passCounter() {
    if (!passClock.taken) takeFirstReading();
    return passClock.reading;
}

std::int64_t passCounterFrequency() {
    return playback.active ? playback.start.counterFrequency
                           : static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

void deliverMessage(const Message& message) {
    if (playback.active) {
        const bool reachesGame = message.kind == MessageKind::Close ||
                                 message.kind == MessageKind::Command ||
                                 (message.kind == MessageKind::KeyDown && message.code == kKeyF1);
        const bool escapeAtEnd = message.kind == MessageKind::KeyDown &&
                                 message.code == kKeyEscape && platform::playbackOver();
        if (reachesGame || escapeAtEnd) postMessage(message);
        return;
    }
    recordMessage(message);
    postMessage(message);
}

bool watchKey(std::int32_t sym) {
    // Over, the replay leaves Esc to the game: it goes back to a local game.
    if (!playback.active || (sym == SDLK_ESCAPE && platform::playbackOver())) return false;
    switch (sym) {
        case SDLK_ESCAPE:
            playback.paused = !playback.paused;
            // A paused replay is silent too: the engines would drone on otherwise.
            holdSoundOutput(playback.paused);
            if (!playback.paused) anchorPace();
            return true;
        case SDLK_RIGHT:
            // While the replay plays, the right arrow is the timeline's (5 s on).
            if (!playback.paused) return false;
            playback.stepWanted = true;
            return true;
        case SDLK_t:
            playback.takeOverWanted = true;
            return true;
        case SDLK_1:
        case SDLK_2:
        case SDLK_4:
            for (int speed : kSpeeds) {
                if (sym == SDLK_0 + speed) playback.speed = speed;
            }
            anchorPace();
            return true;
        default:
            return false;
    }
}

bool watching() {
    return playback.active;
}

}  // namespace platform::sdl
