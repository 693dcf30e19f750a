// The counter latched once a pass; what goes up recorded, or, when watching, the replay's passes
// given in place of the live ones at the recorded pace.
#include "platform/sdl/sdl_pass_boundary.h"

#include <SDL.h>

#include <cstring>
#include <deque>

#include "platform/pass_state.h"
#include "platform/replay_playback.h"
#include "platform/replay_recorder.h"
#include "platform/sdl/sdl_sound_output.h"
#include "platform/sdl/sdl_window_state.h"

namespace {

// Watching speeds the number keys choose.
constexpr int kSpeeds[] = {1, 2, 4};

// A watched pass this far behind its recorded time (seconds) may go undrawn, so that the replay
// catches up; but a frame is drawn at least this often (seconds) all the same.
constexpr double kBehindSeconds = 1.0 / 60.0;
constexpr double kLongestUndrawn = 1.0 / 30.0;

// The counter reading of the current pass. Taken at the game's first read (start-up), then at
// the start of every pass; read by readCounter.
struct PassClock {
    bool taken = false;
    std::int64_t reading = 0;
    // Added to the live counter: after a take-over the counter goes on from the replay's
    // reading. 0 otherwise.
    std::int64_t offset = 0;
};

// The replay being watched. Set by startPlayback, cleared by stopPlayback; its queue is filled
// by the game between passes and emptied pass by pass by beginPass.
struct Playback {
    bool active = false;
    bool closed = false;  // the game queued the last line
    bool held = false;    // the current pass plays nothing: it only draws again
    platform::PlaybackStart start{};
    std::deque<platform::PlaybackPass> queue;
    platform::PlaybackPass current{};  // the line the current pass comes from
    std::int64_t passesLeft = 0;       // further passes of `current` still to run
    bool playing = false;              // the current pass comes from the replay
    std::size_t nextAnswer = 0;        // the current pass's next sound status answer
    bool paced = false;                // the pace has its first anchor
    bool paused = false;
    bool stepWanted = false;      // the right arrow was pressed while paused
    bool takeOverWanted = false;  // T was pressed, not yet asked about
    std::int64_t begun = 0;       // replay passes begun
    std::int64_t catchUpTo = -1;  // a seek plays on unpaced and undrawn up to this many passes
    int speed = 1;
    // The pace: counter `counterAnchor` was due at live counter `liveAnchor`.
    std::int64_t counterAnchor = 0;
    std::uint64_t liveAnchor = 0;
    bool behind = false;          // the last pass began behind its recorded time
    std::uint64_t lastDrawn = 0;  // live counter when a frame was last let be drawn
};

PassClock passClock;
Playback playback;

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
    return playback.passesLeft > 0 || !playback.queue.empty();
}

// The ticks of the next pass to come; havePass() must hold.
std::int64_t nextTicks() {
    return playback.passesLeft > 0 ? playback.current.ticks : playback.queue.front().ticks;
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
    playback.nextAnswer = 0;
    playback.playing = havePass();
    if (!playback.playing) return;
    ++playback.begun;
    if (playback.passesLeft > 0) {
        --playback.passesLeft;
    } else {
        playback.current = std::move(playback.queue.front());
        playback.queue.pop_front();
        playback.passesLeft = playback.current.repeat - 1;
        for (const platform::Message& message : playback.current.messages) {
            // The window takes the recorded size, so that the views show as they were.
            if (message.kind == platform::MessageKind::Size) {
                platform::sdl::sizeClientArea(message.width, message.height);
            }
            platform::postMessage(message);
        }
    }
    passClock.reading += playback.current.ticks;
    if (playback.catchUpTo >= 0 && playback.begun >= playback.catchUpTo) {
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
    playback = Playback{};
    playback.active = true;
    playback.start = start;
    passClock.taken = false;
    sdl::sizeClientArea(start.clientWidth, start.clientHeight);
    postMessage({MessageKind::Size, 0, start.clientWidth, start.clientHeight});
}

void stopPlayback() {
    if (!playback.active) return;
    playback = Playback{};
    passClock.taken = false;
    sdl::holdSoundOutput(false);
    // The game's views take the window's own size again.
    Message size{MessageKind::Size, 0, 0, 0};
    sdl::clientSize(size.width, size.height);
    postMessage(size);
}

std::int64_t playbackPassesBegun() {
    return playback.begun;
}

bool takeOverAsked() {
    const bool asked = playback.takeOverWanted;
    playback.takeOverWanted = false;
    return asked;
}

void takeOverPlayback() {
    if (!playback.active) return;
    playback = Playback{};
    sdl::holdSoundOutput(false);
    passClock.offset = passClock.reading - liveCounter();
}

void closePlayback() {
    playback.closed = true;
}

bool playbackPaused() {
    return playback.active && playback.paused;
}

bool playbackOver() {
    return playback.active && playback.closed && !havePass();
}

bool passHeld() {
    return playback.held;
}

void queuePlaybackPass(PlaybackPass pass) {
    playback.queue.push_back(std::move(pass));
}

std::size_t queuedPlaybackPasses() {
    return playback.queue.size();
}

void catchUpPlayback(std::int64_t passes) {
    if (!playback.active) return;
    playback.catchUpTo = passes > playback.begun ? passes : -1;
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

// The window's: the pass clock and where the playback stands in the watched replay (its queued
// lines, the line playing, the passes begun). The watcher's own choices (the pause, the speed)
// are not the replay's and stay as they are.
struct PassStatePart {
    PassClock clock;
    bool closed;
    std::deque<PlaybackPass> queue;
    PlaybackPass current;
    std::int64_t passesLeft;
    bool playing;
    std::size_t nextAnswer;
    std::int64_t begun;
};

std::shared_ptr<const PassStatePart> savePassStatePart() {
    return std::make_shared<const PassStatePart>(
        PassStatePart{passClock, playback.closed, playback.queue, playback.current,
                      playback.passesLeft, playback.playing, playback.nextAnswer, playback.begun});
}

void restorePassStatePart(const PassStatePart& part) {
    passClock = part.clock;
    playback.closed = part.closed;
    playback.queue = part.queue;
    playback.current = part.current;
    playback.passesLeft = part.passesLeft;
    playback.playing = part.playing;
    playback.nextAnswer = part.nextAnswer;
    playback.begun = part.begun;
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

bool deviceOpened(Device device, bool live) {
    if (!playback.active) {
        switch (device) {
            case Device::Keyboard:
                recordKeyboardOpened(live);
                break;
            case Device::Mouse:
                recordMouseOpened(live);
                break;
            case Device::Joystick:
                recordJoystickOpened(live);
                break;
            case Device::Sound:
                recordSoundDeviceOpened(live);
                break;
        }
        return live;
    }
    switch (device) {
        case Device::Keyboard:
            return playback.start.keyboard;
        case Device::Mouse:
            return playback.start.mouse;
        case Device::Joystick:
            return playback.start.joystick;
        case Device::Sound:
            // Without a device here the watched game plays silent; it runs alike all the same.
            return playback.start.soundDevice && live;
    }
    return live;
}

bool replayKeyboard(std::uint8_t (&keys)[256]) {
    if (!playback.active) return false;
    if (playback.playing) {
        std::memcpy(keys, playback.current.keys, sizeof keys);
    } else {
        std::memset(keys, 0, sizeof keys);
    }
    return true;
}

bool replayMouse(MouseReading& reading) {
    if (!playback.active) return false;
    reading = playback.playing ? playback.current.mouse : MouseReading{};
    return true;
}

bool replayJoystick(JoystickReading& reading) {
    if (!playback.active) return false;
    reading = playback.playing ? playback.current.joystick : JoystickReading{};
    return true;
}

std::uint32_t soundStatusAnswer(std::uint32_t live) {
    if (!playback.active) {
        recordSoundStatus(live);
        return live;
    }
    const std::vector<std::uint32_t>& answers = playback.current.soundStatus;
    if (playback.playing && playback.nextAnswer < answers.size()) {
        return answers[playback.nextAnswer++];
    }
    return live;
}

bool watching() {
    return playback.active;
}

}  // namespace platform::sdl
