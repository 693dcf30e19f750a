// Reading a watched replay line by line into the platform's playback queue.
#include "replay/replay_watch.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "app/drivers.h"
#include "computer/computer_seat.h"
#include "platform/replay_playback.h"
#include "platform/window.h"
#include "replay/online_replay_reader.h"
#include "replay/online_replay_watch.h"
#include "replay/scenario_reader.h"
#include "settings/settings.h"

namespace {

// Lines read ahead of the pass playing: enough that a pass never waits for the file.
constexpr std::size_t kLinesAhead = 4;

// The replay being watched. Opened by startWatching; read by feedWatchedReplay until its end
// or its first line that is not valid.
struct WatchedFile {
    std::ifstream in;
    std::string path;
    std::int64_t lineNumber = 0;
    std::int64_t counterFrequency = 0;
    std::int64_t counterStart = 0;
    std::string settings;             // the header's, applied after start-up
    std::string seats[2];             // the header's drivers, chosen after the settings
    std::uint64_t seed = 1;           // the header's seed of the computer players
    std::int64_t counterAdvance = 0;  // ticks of all lines read so far
    bool done = true;
};

WatchedFile watched;

void refuse(const std::string& why) {
    char notice[512];
    std::snprintf(notice, sizeof notice, "%s: line %lld: %s", watched.path.c_str(),
                  static_cast<long long>(watched.lineNumber), why.c_str());
    std::fprintf(stderr, "cycle-arena: %s\n", notice);
    platform::showNotice(notice);
    watched.done = true;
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

// The next line that is not blank; false at the end of the file.
bool nextLine(std::string& text) {
    return nextTextLine(watched.in, watched.lineNumber, text);
}

}  // namespace

bool startWatching(const std::string& path) {
    watched.in.open(path, std::ios::binary);
    watched.path = path;
    if (!watched.in) {
        std::fprintf(stderr, "cycle-arena: cannot open the replay %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    std::string text;
    if (!nextLine(text)) {
        std::fprintf(stderr, "cycle-arena: %s: the file is empty, not a replay\n", path.c_str());
        return false;
    }
    // An online match's replay plays its steps, not passes: it is watched on its own.
    if (looksLikeOnlineReplay(text)) {
        watched.in.close();
        return startWatchingOnline(path);
    }
    ScenarioHeader header;
    try {
        if (!looksLikeHeader(text)) throw ScenarioError("the first line is not a replay's header");
        header = readHeader(text);
        if (!driverNamesKnown(header.seats)) throw ScenarioError(kSeatNamesRule);
    } catch (const ScenarioError& error) {
        std::fprintf(stderr, "cycle-arena: %s: line %lld: %s\n", path.c_str(),
                     static_cast<long long>(watched.lineNumber), error.what());
        return false;
    }
    watched.counterFrequency = header.counterFrequency;
    watched.counterStart = header.counterStart;
    watched.settings = header.settings;
    watched.seats[0] = header.seats[0];
    watched.seats[1] = header.seats[1];
    watched.seed = header.seed;
    watched.done = false;
    platform::startPlayback({header.counterFrequency, header.counterStart, header.clientWidth,
                             header.clientHeight, header.keyboard, header.mouse, header.joystick,
                             header.soundDevice});
    return true;
}

void applyWatchedSettings() {
    if (watchingOnline()) {
        beginWatchedMatch();
        return;
    }
    seedComputerPlayers(watched.seed);
    if (!watched.settings.empty()) applySettingsText(watched.settings);
    chooseNamedDrivers(watched.seats);
}

void feedWatchedReplay() {
    std::string text;
    while (!watched.done && platform::queuedPlaybackPasses() < kLinesAhead) {
        if (!nextLine(text)) {
            watched.done = true;
            return;
        }
        try {
            if (looksLikeSummary(text)) {
                readSummary(text);
                continue;
            }
            PassLine line = readPassLine(text, watched.counterFrequency,
                                         std::numeric_limits<std::int64_t>::max() -
                                             watched.counterStart - watched.counterAdvance);
            watched.counterAdvance += line.ticks * line.repeat;
            platform::queuePlaybackPass(playbackPass(std::move(line)));
        } catch (const ScenarioError& error) {
            refuse(error.what());
        }
    }
}
