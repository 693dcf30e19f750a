// Reading a watched replay line by line into the platform's playback queue.
#include "replay/replay_watch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/drivers.h"
#include "app/menu.h"
#include "computer/computer_seat.h"
#include "platform/regular_file.h"
#include "platform/replay_playback.h"
#include "platform/window.h"
#include "replay/online_replay_reader.h"
#include "replay/online_replay_watch.h"
#include "replay/scenario_reader.h"
#include "settings/settings.h"

namespace {

// Lines read ahead of the pass playing: enough that a pass never waits for the file.
constexpr std::size_t kLinesAhead = 4;

// A replay file and what its header says.
struct WatchedFile {
    std::FILE* in = nullptr;  // owned: closed by closeFile
    std::string path;
    std::int64_t lineNumber = 0;
    std::int64_t counterFrequency = 0;
    std::int64_t counterStart = 0;
    std::string settings;             // the header's, applied after start-up
    std::string seats[2];             // the header's drivers, chosen after the settings
    std::uint64_t seed = 1;           // the header's seed of the computer players
    std::int64_t counterAdvance = 0;  // ticks of all lines read so far
    platform::PlaybackStart start{};  // what the recorded start-up found
    bool online = false;              // an online match's replay, watched on its own
    bool active = false;              // being watched
    bool done = true;                 // no more lines are read: the end, a quit, a damaged line
    bool told = false;                // the end was said on stderr
    std::string problem;              // the damaged line's notice, for the menu bar
};

// The replay opened and not yet watched: set by openWatchedReplay, moved into `watched` by
// startWatchedPlayback. The replay being watched: read by feedWatchedReplay until its end, its
// recorded quit or its first line that is not valid; cleared by stopWatching.
WatchedFile opened;
WatchedFile watched;

// The replay is over: the platform plays what it has queued, then holds.
void finish() {
    watched.done = true;
    platform::closePlayback();
}

// Once the replay has played to its end or its recorded quit, a line for a log or a terminal.
void sayWhenOver() {
    if (watched.told || !watched.done || !platform::playbackOver()) return;
    watched.told = true;
    std::fprintf(stderr, "cycle-arena: %s: the replay is over (Esc returns to a local game)\n",
                 watched.path.c_str());
}

void refuse(const std::string& why) {
    char notice[512];
    std::snprintf(notice, sizeof notice, "%s: line %lld: %s", watched.path.c_str(),
                  static_cast<long long>(watched.lineNumber), why.c_str());
    std::fprintf(stderr, "cycle-arena: %s\n", notice);
    watched.problem = notice;
    finish();
}

platform::PlaybackPass playbackPass(PassLine&& line) {
    platform::PlaybackPass pass;
    pass.ticks = line.ticks;
    pass.messages = std::move(line.messages);
    std::memcpy(pass.keys, line.keys, sizeof pass.keys);
    pass.mouse = line.mouse;
    pass.joystick = line.joystick;
    pass.soundStatus = std::move(line.soundStatus);
    pass.repeat = line.repeat;
    return pass;
}

void closeFile(WatchedFile& file) {
    if (file.in != nullptr) std::fclose(file.in);
    file = {};
}

// The next line of `file` that is not blank; false at the end of the file. Throws ScenarioError
// when the file cannot be read or a line is too long.
bool nextLine(WatchedFile& file, std::string& text) {
    return nextTextLine(file.in, file.lineNumber, text);
}

// The pass line `text` standing for its first `repeat` passes alone.
std::string withRepeat(const std::string& text, std::int64_t repeat) {
    nlohmann::ordered_json line = nlohmann::ordered_json::parse(text);
    if (repeat > 1) {
        line["repeat"] = repeat;
    } else {
        line.erase("repeat");
    }
    return line.dump();
}

}  // namespace

bool endsTheRun(const platform::Message& message) {
    switch (message.kind) {
        case platform::MessageKind::KeyDown:
            return message.code == platform::kKeyF1;
        case platform::MessageKind::Close:
        case platform::MessageKind::Destroy:
        case platform::MessageKind::Quit:
            return true;
        case platform::MessageKind::Command:
            return message.code == kCommandExit || message.code == kCommandWatchReplay;
        default:
            return false;
    }
}

bool openWatchedReplay(const std::string& path, std::string& why) {
    closeFile(opened);
    WatchedFile& file = opened;
    std::string reason;
    file.in = platform::openRegularFile(path.c_str(), &reason);
    file.path = path;
    if (file.in == nullptr) {
        why = "cannot open the replay " + path + ": " + reason;
        return false;
    }
    std::string text;
    ScenarioHeader header;
    try {
        if (!nextLine(file, text)) {
            why = path + ": the file is empty, not a replay";
            return false;
        }
        // An online match's replay plays its steps, not passes: it is watched on its own.
        if (looksLikeOnlineReplay(text)) {
            closeFile(file);
            file.path = path;
            file.online = true;
            return openOnlineWatching(path, why);
        }
        if (!looksLikeHeader(text)) throw ScenarioError("the first line is not a replay's header");
        header = readHeader(text);
        if (!driverNamesKnown(header.seats)) throw ScenarioError(kSeatNamesRule);
    } catch (const ScenarioError& error) {
        why = path + ": line " + std::to_string(file.lineNumber) + ": " + error.what();
        return false;
    }
    file.counterFrequency = header.counterFrequency;
    file.counterStart = header.counterStart;
    file.settings = header.settings;
    file.seats[0] = header.seats[0];
    file.seats[1] = header.seats[1];
    file.seed = header.seed;
    file.start = {header.counterFrequency, header.counterStart, header.clientWidth,
                  header.clientHeight,     header.keyboard,     header.mouse,
                  header.joystick,         header.soundDevice};
    return true;
}

void startWatchedPlayback() {
    closeFile(watched);
    watched = opened;
    opened = {};
    watched.active = true;
    if (watched.online) return;
    watched.done = false;
    platform::startPlayback(watched.start);
}

void applyWatchedSettings() {
    if (watched.online) {
        beginWatchedMatch();
        return;
    }
    seedComputerPlayers(watched.seed);
    if (!watched.settings.empty()) applySettingsText(watched.settings);
    chooseNamedDrivers(watched.seats);
}

void feedWatchedReplay() {
    sayWhenOver();
    std::string text;
    while (!watched.done && platform::queuedPlaybackPasses() < kLinesAhead) {
        try {
            if (!nextLine(watched, text)) {
                finish();
                return;
            }
            if (looksLikeSummary(text)) {
                readSummary(text);
                continue;
            }
            PassLine line = readPassLine(text, watched.counterFrequency,
                                         std::numeric_limits<std::int64_t>::max() -
                                             watched.counterStart - watched.counterAdvance);
            // Deliberate: the replay ends before the pass that quit the recorded run, so that
            // watching it never closes the window the watcher is looking at.
            for (const platform::Message& message : line.messages) {
                if (endsTheRun(message)) {
                    finish();
                    return;
                }
            }
            watched.counterAdvance += line.ticks * line.repeat;
            platform::queuePlaybackPass(playbackPass(std::move(line)));
        } catch (const ScenarioError& error) {
            refuse(error.what());
        }
    }
}

const std::string& watchedReplayPath() {
    return watched.path;
}

bool watchingReplay() {
    return watched.active;
}

bool watchedReplayOver() {
    if (!watched.active) return false;
    if (watched.online) return onlineWatchingOver();
    return watched.done && platform::playbackOver();
}

std::string watchedReplayLine() {
    if (!watched.problem.empty()) return watched.problem;
    if (watched.online && !onlineWatchNotice().empty()) return onlineWatchNotice();
    if (watchedReplayOver()) return "Replay over: Esc for a local game";
    if (watched.online) return "Replay: Esc pauses and resumes";
    if (platform::playbackPaused()) return "Replay paused: Esc resumes, T takes over";
    return "Replay: Esc pauses, 1 2 4 speed, T takes over";
}

std::string watchedReplayPrefix(std::int64_t passes, std::int64_t& ticks, std::int64_t& frequency,
                                std::string& why) {
    ticks = 0;
    frequency = watched.counterFrequency;
    WatchedFile again;
    again.in = platform::openRegularFile(watched.path.c_str(), &why);
    if (again.in == nullptr) return "";
    std::string prefix;
    std::string text;
    std::int64_t covered = 0;
    try {
        if (!nextLine(again, text)) throw ScenarioError("the file is empty now");
        prefix = text + "\n";
        while (covered < passes) {
            if (!nextLine(again, text))
                throw ScenarioError("the file ends before the pass watched");
            if (looksLikeSummary(text)) continue;
            const PassLine line =
                readPassLine(text, frequency, std::numeric_limits<std::int64_t>::max() - ticks);
            const std::int64_t taken = std::min(line.repeat, passes - covered);
            if (taken < line.repeat) text = withRepeat(text, taken);
            prefix += text + "\n";
            covered += taken;
            ticks += line.ticks * taken;
        }
    } catch (const ScenarioError& error) {
        why = watched.path + ": line " + std::to_string(again.lineNumber) + ": " + error.what();
        prefix.clear();
    }
    closeFile(again);
    return prefix;
}

void leaveWatchingForPlay() {
    platform::takeOverPlayback();
    closeFile(watched);
}

void stopWatching() {
    if (watched.online) stopOnlineWatching();
    platform::stopPlayback();
    closeFile(watched);
}

struct WatchedReplayPart {
    long offset;  // the file's place: the next line to read
    std::int64_t lineNumber;
    std::int64_t counterAdvance;
    bool done;
    bool told;
    std::string problem;
};

std::shared_ptr<const WatchedReplayPart> saveWatchedReplayPart() {
    const long offset = watched.in != nullptr ? std::ftell(watched.in) : 0;
    return std::make_shared<const WatchedReplayPart>(
        WatchedReplayPart{offset, watched.lineNumber, watched.counterAdvance, watched.done,
                          watched.told, watched.problem});
}

void restoreWatchedReplayPart(const WatchedReplayPart& part) {
    if (watched.in != nullptr) std::fseek(watched.in, part.offset, SEEK_SET);
    watched.lineNumber = part.lineNumber;
    watched.counterAdvance = part.counterAdvance;
    watched.done = part.done;
    watched.told = part.told;
    watched.problem = part.problem;
}
