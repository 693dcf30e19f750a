// The online match's recorder: consecutive steps of the same inputs become one line with
// "repeat"; finished lines go to the writer thread every quarter second of the match.
#include "replay/online_replay.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game/match_clock.h"
#include "net/logic_fingerprint.h"
#include "platform/background_writer.h"
#include "platform/calendar_time.h"
#include "replay/replay_folder.h"

namespace {

// Steps between two hand-overs of the buffered lines: a quarter of a second.
constexpr std::int64_t kStepsPerHandOver = kStepsPerSecond / 4;

// The header's start date: 2026-12-22T13:22:38Z.
constexpr const char* kDateFormat = "%Y-%m-%dT%H:%M:%SZ";
constexpr std::size_t kDateLength = 20;

// The match being recorded. Set by startOnlineRecording, ended by stopOnlineRecording; written
// by recordOnlineStep on the game's thread.
struct OnlineRecording {
    bool active = false;
    bool inFolder = false;   // the file is the replay folder's: its keeping rules hold
    StepInput held[2] = {};  // the inputs of the steps not yet written
    std::int64_t heldRepeat = 0;
    std::string lines;  // finished lines not yet handed to the writer
    std::int64_t steps = 0;
    std::int32_t score[2] = {0, 0};  // after the last recorded step
};

OnlineRecording recording;
// The recording's file: open from startOnlineRecording to stopOnlineRecording.
platform::BackgroundWriter writer;
std::string recordingPath;

// A JSON string of `text`: quotes, backslashes and control characters escaped.
void appendString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// The shortest text that reads back to the very same float, always with a point or an
// exponent so that a reader takes it as a float (and -0.0 keeps its sign).
void appendFloat(std::string& out, float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const std::string written(text, end);
    out += written;
    if (written.find_first_of(".eni") == std::string::npos) out += ".0";
}

void appendInput(std::string& out, const StepInput& input) {
    out += '{';
    bool first = true;
    eachInputField(input, [&](const char* name, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, float>) {
            if (std::bit_cast<std::uint32_t>(field) == 0) return;
        } else {
            if (field == Field{}) return;
        }
        if (!first) out += ',';
        first = false;
        appendString(out, name);
        out += ':';
        if constexpr (std::is_same_v<Field, bool>) {
            out += "true";
        } else if constexpr (std::is_same_v<Field, float>) {
            appendFloat(out, field);
        } else {
            out += std::to_string(field);
        }
    });
    out += '}';
}

void releaseHeld() {
    if (recording.heldRepeat == 0) return;
    std::string& out = recording.lines;
    out += "{\"inputs\":[";
    appendInput(out, recording.held[0]);
    out += ',';
    appendInput(out, recording.held[1]);
    out += ']';
    if (recording.heldRepeat > 1) out += ",\"repeat\":" + std::to_string(recording.heldRepeat);
    out += "}\n";
    recording.heldRepeat = 0;
}

std::string headerLine(const OnlineReplayHeader& h) {
    char fingerprint[17];
    std::snprintf(fingerprint, sizeof fingerprint, "%016llx",
                  static_cast<unsigned long long>(h.fingerprint));
    std::string out =
        "{\"header\":{\"online\":{\"version\":" + std::to_string(kOnlineReplayVersion) +
        ",\"player\":" + std::to_string(h.localPlayer + 1) +
        ",\"pointsToWin\":" + std::to_string(h.settings.pointsToWin) +
        ",\"darkness\":" + (h.settings.darkness ? "true" : "false") +
        ",\"stepsPerSecond\":" + std::to_string(kStepsPerSecond) + ",\"fingerprint\":\"" +
        fingerprint + "\",\"started\":";
    appendString(out, h.started);
    out += ",\"soundSteps\":[";
    for (std::int32_t role = 0; role < kSoundRoleCount; ++role) {
        if (role > 0) out += ',';
        out += std::to_string(h.soundSteps[role]);
    }
    out += "]}}}\n";
    return out;
}

// Why a match ended whose game ended first, by exit() from deep inside a library (the
// display's error handler): the recording still ends properly then, before the writer is torn
// down.
void stopAtExit() {
    stopOnlineRecording("The game ended during the match.");
}

}  // namespace

OnlineReplayHeader matchReplayHeader() {
    OnlineReplayHeader header{};
    header.localPlayer = onlineSession.watching ? kWatcherReplay : onlineSession.localPlayer;
    header.settings = onlineSession.settings;
    for (std::int32_t role = 0; role < kSoundRoleCount; ++role) {
        header.soundSteps[role] = onlineSession.sounds.lengthSteps[role];
    }
    header.fingerprint = logicFingerprint();
    const std::time_t now = std::time(nullptr);
    const std::tm utc = platform::utcCalendarTime(now);
    char date[kDateLength + 1];
    std::strftime(date, sizeof date, kDateFormat, &utc);
    header.started = date;
    return header;
}

bool startOnlineRecording(const OnlineReplayHeader& header, const std::string& path) {
    if (recording.active) return false;
    const std::string file = path.empty() ? newReplayPath() : path;
    if (file.empty() || !platform::openBackgroundWriter(writer, file)) return false;
    recording = OnlineRecording{};
    recording.active = true;
    recording.inFolder = path.empty();
    recording.lines = headerLine(header);
    recordingPath = file;
    static const bool endsAtExit = std::atexit(stopAtExit) == 0;
    (void)endsAtExit;
    return true;
}

void recordOnlineStep(std::int64_t step, const Snapshot& after) {
    if (!recording.active) return;
    const RollbackSession& r = onlineSession.rollback;
    const StepInput inputs[2] = {r.inputs[0][step % kInputSlots], r.inputs[1][step % kInputSlots]};
    if (recording.heldRepeat == 0 || !sameInput(inputs[0], recording.held[0]) ||
        !sameInput(inputs[1], recording.held[1])) {
        releaseHeld();
        recording.held[0] = inputs[0];
        recording.held[1] = inputs[1];
    }
    recording.heldRepeat += 1;
    recording.steps += 1;
    recording.score[0] = after.game.players[0].score;
    recording.score[1] = after.game.players[1].score;
    if (recording.steps % kStepsPerHandOver == 0 && !platform::backgroundWriterFailed(writer)) {
        platform::handToWriter(writer, recording.lines);
    }
}

std::int64_t stopOnlineRecording(const std::string& endMessage) {
    if (!recording.active) return 0;
    releaseHeld();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f",
                  static_cast<double>(recording.steps) / kStepsPerSecond);
    std::string& out = recording.lines;
    out += "{\"summary\":{\"steps\":" + std::to_string(recording.steps) +
           ",\"seconds\":" + seconds + ",\"score\":[" + std::to_string(recording.score[0]) + "," +
           std::to_string(recording.score[1]) + "],\"end\":";
    appendString(out, endMessage);
    out += "}}\n";
    if (platform::backgroundWriterFailed(writer)) out.clear();
    platform::handToWriter(writer, out);
    const bool written = platform::closeBackgroundWriter(writer);
    const std::int64_t steps = written ? recording.steps : 0;
    if (recording.inFolder) keepNewestReplays(recordingPath, steps > 0);
    recording = OnlineRecording{};
    return steps;
}

const std::string& onlineRecordingPath() {
    return recordingPath;
}
