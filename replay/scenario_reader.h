// Reading a scenario or a replay (arena-sim's input, the game's watched replays): the optional
// header line and the pass lines, checked field by field against the format; anything else is
// refused with a message.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input_source.h"
#include "platform/messages.h"

// How the scripted platform is set up before start-up.
struct ScenarioHeader {
    std::int64_t version = 1;  // format version: 1 scenario, 2 replay
    std::string settings;  // the game's settings applied after start-up (JSON text); empty: none
    std::int64_t counterFrequency = 1000000;  // ticks per second
    std::int64_t counterStart = 0;            // ticks
    std::int32_t clientWidth = 640;           // pixels, delivered by the first size message
    std::int32_t clientHeight = 460;
    bool keyboard = true;
    bool mouse = true;
    bool joystick = false;
    bool soundDevice = true;
    std::vector<std::int32_t> failSounds;  // load-table rows (SoundId values) whose load fails
    std::map<std::string, double> soundSeconds = {
        {"turn2.WAV", 0.25}, {"boom2.WAV", 1.5}, {"bounce11.WAV", 0.4},
        {"cyc4.WAV", 1.0},   {"inv1.WAV", 3.0},
    };  // seconds one play of a sound made from the file lasts
    // Who drives each cycle, by name ("human" or a computer skill); the runner checks the names.
    std::string seats[2] = {"human", "human"};
    std::uint64_t seed = 1;  // seeds the computer seats' choices
};

// What a header's "seats" may hold, as the message says when a name is none of them.
inline constexpr const char* kSeatNamesRule =
    "\"seats\" entries must be \"human\", \"easy\", \"normal\" or \"hard\"";

// One pass line: what the passes it stands for deliver.
struct PassLine {
    std::int64_t ticks;                       // counter advance before each pass
    std::vector<platform::Message> messages;  // joined to the queue before the first pass only
    platform::MouseReading mouse;
    platform::JoystickReading joystick;
    std::uint8_t keys[256];
    std::int64_t repeat;                     // passes the line stands for, >= 1
    std::vector<std::uint32_t> soundStatus;  // the sound device's status answers, in order
};

// A line that is not valid; what() says why, without the line number.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// True when the line holds only blanks (it is skipped).
bool isBlankLine(const std::string& line);

// The longest line a scenario or a replay may hold, in bytes: the longest the game writes (a
// replay's header with the settings in it) is a few kilobytes.
inline constexpr std::size_t kLongestLine = 1 << 20;

// Reads the next line of `in` that is not blank into `text`, counting every line read in
// `lineNumber` (blank ones too, so messages name the file's own line); false at the end. Throws
// ScenarioError, with `lineNumber` that line's, when the line is longer than kLongestLine bytes
// (the rest of it is not read) or the file cannot be read.
bool nextTextLine(std::FILE* in, std::int64_t& lineNumber, std::string& text);

// True when the line is a JSON object with the key "header" (it may still be invalid).
bool looksLikeHeader(const std::string& line);

// What a recording's closing line says: {"summary": {"passes": N, "seconds": S, "score": [a, b]}};
// an online match's says {"summary": {"steps": N, "seconds": S, "score": [a, b], "end": TEXT}}.
struct ReplaySummary {
    std::int64_t passes = 0;
    double seconds = 0.0;  // the counter's advance over all passes; an online match's length
    bool scored = false;   // "score" was given
    std::int32_t score[2] = {0, 0};
    bool wonGiven = false;         // "won" was given
    std::int32_t won[2] = {0, 0};  // matches each player won in the run
    std::int64_t steps = -1;       // an online match's steps; -1 when not given
    std::string end;               // why an online match ended
};

// True when the line is a JSON object with the key "summary" (it may still be invalid).
bool looksLikeSummary(const std::string& line);

// Reads a summary line. Throws ScenarioError when it is not valid.
ReplaySummary readSummary(const std::string& line);

// Reads a header line. Throws ScenarioError when it is not valid.
ScenarioHeader readHeader(const std::string& line);

// Reads a pass line; `counterFrequency` gives the default ticks, `ticksLeft` how far the counter
// can still advance before it would pass 2^63-1. Throws ScenarioError when it is not valid, also
// when its passes together would advance the counter further than that.
PassLine readPassLine(const std::string& line, std::int64_t counterFrequency,
                      std::int64_t ticksLeft);
