// The replay recorder: each pass becomes one JSON line (identical passes without messages are
// folded into one line with "repeat"); finished lines collect in a buffer that a writer thread
// takes to the file at most a few times a second.
#include "platform/replay_recorder.h"

#include "platform/background_writer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// How often the buffered lines go to the writer thread.
constexpr auto kFlushInterval = std::chrono::milliseconds(250);

constexpr std::uint8_t kKeyDown = 0x80;

// One pass as the game was given it.
struct PassInput {
    std::int64_t ticks = 0;
    std::vector<Message> messages;
    std::uint8_t keys[256] = {};
    MouseReading mouse{};
    JoystickReading joystick{};
    std::vector<std::uint32_t> soundStatus;
};

// What the header says: the counter and the devices as start-up found them.
struct HeaderFacts {
    std::int64_t counterStart = 0;
    std::int64_t counterFrequency = 1;
    bool counterKnown = false;
    std::int32_t clientWidth = 0, clientHeight = 0;
    bool clientSizeKnown = false;
    bool keyboard = false, mouse = false, joystick = false, soundDevice = false;
    std::string extraFields;  // ,"name":value for each recordHeaderField
};

// The recording in progress. Set by startRecording, emptied by stopRecording; written by the
// platform's record* calls on the game's thread.
struct Recording {
    bool active = false;
    HeaderFacts header;
    bool headerWritten = false;
    bool passOpen = false;
    PassInput pass;
    std::vector<Message> pending;  // messages since the last pass began: the next pass's
    std::string heldLine;  // the last finished pass line, not yet in `lines` (it may repeat)
    std::int64_t heldRepeat = 0;
    std::string lines;  // finished lines not yet handed to the writer
    std::int64_t passes = 0;
    std::int64_t ticks = 0;  // the counter's advance over all passes
    std::chrono::steady_clock::time_point lastHandOver;
};

Recording recording;
// The recording's file: open from startRecording to stopRecording.
BackgroundWriter writer;

void handOver() {
    handToWriter(writer, recording.lines);
}

void appendNumber(std::string& text, std::int64_t value) {
    text += std::to_string(value);
}

void appendBytes(std::string& text, const std::uint8_t* bytes, std::size_t count) {
    text += '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        appendNumber(text, bytes[i]);
    }
    text += ']';
}

template <std::size_t N>
bool allZero(const std::uint8_t (&bytes)[N]) {
    for (std::uint8_t b : bytes) {
        if (b != 0) return false;
    }
    return true;
}

// Appends "name": with the comma before it, unless it opens an object.
void appendKey(std::string& text, const char* name) {
    if (text.back() != '{') text += ',';
    text += '"';
    text += name;
    text += "\":";
}

void appendField(std::string& text, const char* name, std::int64_t value) {
    appendKey(text, name);
    appendNumber(text, value);
}

void appendFlag(std::string& text, const char* name, bool value) {
    appendKey(text, name);
    text += value ? "true" : "false";
}

std::string headerLine(const HeaderFacts& h) {
    std::string text = "{\"header\":{";
    appendField(text, "version", kReplayFormatVersion);
    appendField(text, "counterFrequency", h.counterFrequency);
    appendField(text, "counterStart", h.counterStart);
    appendKey(text, "clientSize");
    text += '[';
    appendNumber(text, h.clientWidth);
    text += ',';
    appendNumber(text, h.clientHeight);
    text += ']';
    appendKey(text, "devices");
    text += '{';
    appendFlag(text, "keyboard", h.keyboard);
    appendFlag(text, "mouse", h.mouse);
    appendFlag(text, "joystick", h.joystick);
    text += '}';
    appendFlag(text, "soundDevice", h.soundDevice);
    text += h.extraFields;
    text += "}}\n";
    return text;
}

void appendMessage(std::string& text, const Message& m) {
    switch (m.kind) {
        case MessageKind::KeyDown:
            text += "{\"key\":";
            appendNumber(text, m.code);
            break;
        case MessageKind::Command:
            text += "{\"command\":";
            appendNumber(text, m.code);
            break;
        case MessageKind::FocusLost:
            text += "{\"focusLost\":true";
            break;
        case MessageKind::PadLost:
            text += "{\"padLost\":";
            appendNumber(text, m.code);
            break;
        case MessageKind::Size:
            text += "{\"size\":[";
            appendNumber(text, m.width);
            text += ',';
            appendNumber(text, m.height);
            text += ']';
            break;
        case MessageKind::Close:
        default:  // the shell's own messages never get here: recordMessage leaves them out
            text += "{\"close\":true";
            break;
    }
    text += '}';
}

// The pass line without its closing brace, so that a repeat count can still be added.
std::string passBody(const PassInput& p) {
    std::string text = "{";
    appendField(text, "ticks", p.ticks);
    if (!p.messages.empty()) {
        text += ",\"messages\":[";
        for (std::size_t i = 0; i < p.messages.size(); ++i) {
            if (i > 0) text += ',';
            appendMessage(text, p.messages[i]);
        }
        text += ']';
    }
    if (!allZero(p.keys)) {
        text += ",\"keys\":[";
        bool first = true;
        for (int code = 0; code < 256; ++code) {
            if (p.keys[code] != kKeyDown) continue;
            if (!first) text += ',';
            first = false;
            appendNumber(text, code);
        }
        text += ']';
    }
    const MouseReading& m = p.mouse;
    if (m.dx != 0 || m.dy != 0 || m.dz != 0 || !allZero(m.buttons)) {
        appendKey(text, "mouse");
        text += '{';
        appendField(text, "dx", m.dx);
        appendField(text, "dy", m.dy);
        appendField(text, "dz", m.dz);
        appendKey(text, "buttons");
        appendBytes(text, m.buttons, sizeof m.buttons);
        text += '}';
    }
    // Deliberate: of the joystick only x, y and the buttons are kept; the game reads nothing
    // else of it, and the scenario format has no other joystick fields.
    const JoystickReading& j = p.joystick;
    if (j.x != 0 || j.y != 0 || !allZero(j.buttons)) {
        appendKey(text, "joystick");
        text += '{';
        appendField(text, "x", j.x);
        appendField(text, "y", j.y);
        appendKey(text, "buttons");
        appendBytes(text, j.buttons, sizeof j.buttons);
        text += '}';
    }
    if (!p.soundStatus.empty()) {
        text += ",\"soundStatus\":[";
        for (std::size_t i = 0; i < p.soundStatus.size(); ++i) {
            if (i > 0) text += ',';
            appendNumber(text, p.soundStatus[i]);
        }
        text += ']';
    }
    return text;
}

void releaseHeldLine() {
    if (recording.heldRepeat == 0) return;
    recording.lines += recording.heldLine;
    if (recording.heldRepeat > 1) {
        recording.lines += ",\"repeat\":";
        appendNumber(recording.lines, recording.heldRepeat);
    }
    recording.lines += "}\n";
    recording.heldRepeat = 0;
}

void finishPass() {
    if (!recording.passOpen) return;
    recording.passOpen = false;
    std::string body = passBody(recording.pass);
    ++recording.passes;
    if (recording.pass.messages.empty() && recording.heldRepeat > 0 && body == recording.heldLine) {
        ++recording.heldRepeat;
        return;
    }
    releaseHeldLine();
    // A line with messages stands for one pass only: its messages go with the first.
    recording.heldLine = std::move(body);
    recording.heldRepeat = 1;
    if (!recording.pass.messages.empty()) releaseHeldLine();
}

}  // namespace

bool startRecording(const std::string& path) {
    if (recording.active) return false;
    if (!openBackgroundWriter(writer, path)) return false;
    recording = Recording{};
    recording.active = true;
    recording.lastHandOver = std::chrono::steady_clock::now();
    return true;
}

bool continueRecording(const std::string& path, const std::string& prefix, std::int64_t passes,
                       std::int64_t ticks, std::int64_t counterFrequency) {
    if (!startRecording(path)) return false;
    recording.headerWritten = true;
    recording.header.counterKnown = true;
    recording.header.counterFrequency = counterFrequency;
    recording.lines = prefix;
    recording.passes = passes;
    recording.ticks = ticks;
    return true;
}

std::int64_t stopRecording(const std::string& fields) {
    if (!recording.active) return 0;
    finishPass();
    releaseHeldLine();
    if (recording.headerWritten) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f",
                      static_cast<double>(recording.ticks) /
                          static_cast<double>(recording.header.counterFrequency));
        recording.lines += "{\"summary\":{\"passes\":" + std::to_string(recording.passes) +
                           ",\"seconds\":" + seconds + (fields.empty() ? "" : "," + fields) +
                           "}}\n";
    }
    handOver();
    const bool failed = !closeBackgroundWriter(writer);
    const std::int64_t passes = failed ? 0 : recording.passes;
    recording = Recording{};
    return passes;
}

bool recordingActive() {
    return recording.active && !backgroundWriterFailed(writer);
}

void recordCounterStart(std::int64_t counter, std::int64_t frequency) {
    if (!recording.active || recording.header.counterKnown) return;
    recording.header.counterKnown = true;
    recording.header.counterStart = counter;
    recording.header.counterFrequency = frequency;
}

void recordHeaderField(const std::string& name, const std::string& json) {
    if (!recording.active || recording.headerWritten || json.empty()) return;
    recording.header.extraFields += ",\"" + name + "\":" + json;
}

void recordKeyboardOpened(bool opened) {
    recording.header.keyboard = opened;
}
void recordMouseOpened(bool opened) {
    recording.header.mouse = opened;
}
void recordJoystickOpened(bool opened) {
    recording.header.joystick = opened;
}
void recordSoundDeviceOpened(bool opened) {
    recording.header.soundDevice = opened;
}

void recordPassStart(std::int64_t ticks) {
    if (!recording.active) return;
    finishPass();
    if (!recording.headerWritten) {
        recording.lines += headerLine(recording.header);
        recording.headerWritten = true;
    }
    recording.pass.ticks = ticks;
    recording.ticks += ticks;
    recording.pass.messages.swap(recording.pending);
    recording.pending.clear();
    std::memset(recording.pass.keys, 0, sizeof recording.pass.keys);
    recording.pass.mouse = {};
    recording.pass.joystick = {};
    recording.pass.soundStatus.clear();
    recording.passOpen = true;
    const auto now = std::chrono::steady_clock::now();
    if (now - recording.lastHandOver >= kFlushInterval) {
        recording.lastHandOver = now;
        // A failed writer takes nothing more: the game plays on unrecorded.
        if (backgroundWriterFailed(writer)) {
            recording.lines.clear();
        } else {
            handOver();
        }
    }
}

void recordMessage(const Message& message) {
    if (!recording.active) return;
    const MessageKind kind = message.kind;
    if (kind == MessageKind::Create || kind == MessageKind::Destroy || kind == MessageKind::Quit) {
        return;
    }
    if (!recording.headerWritten && message.kind == MessageKind::Size &&
        !recording.header.clientSizeKnown) {
        recording.header.clientSizeKnown = true;
        recording.header.clientWidth = message.width;
        recording.header.clientHeight = message.height;
        return;
    }
    recording.pending.push_back(message);
}

void recordKeyboard(const std::uint8_t (&keys)[256]) {
    if (recording.passOpen) std::memcpy(recording.pass.keys, keys, sizeof recording.pass.keys);
}
void recordMouse(const MouseReading& reading) {
    if (recording.passOpen) recording.pass.mouse = reading;
}
void recordJoystick(const JoystickReading& reading) {
    if (recording.passOpen) recording.pass.joystick = reading;
}
void recordSoundStatus(std::uint32_t status) {
    if (recording.passOpen) recording.pass.soundStatus.push_back(status);
}

}  // namespace platform
